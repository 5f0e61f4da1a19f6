#pragma once
// Forward declarations of the platform basics.
#include <cstdint>

namespace eng {
class PlatformServices;
class ResourceStore;
class TextAsset;
class ApplicationState;
class MonotonicClock;
class Stopwatch;
class PrefsStore;
class ScreenState;
class InputState;
struct Touch;
struct Resolution;
enum class KeyCode : int32_t;
}  // namespace eng
