#pragma once
// Forward declarations of the audio concept.
#include <cstdint>

namespace eng {

enum class AudioKind : int32_t;
struct AudioClipKey;
struct AudioClip;
class AudioCatalog;
class AudioSource;
class AudioManager;
class AudioListener;

}  // namespace eng
