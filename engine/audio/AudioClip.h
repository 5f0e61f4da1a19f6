#pragma once
// One clip of the audio catalogue. The engine knows no game list of sounds or tracks: a clip is
// named by its kind and the number the game gives it (its enumeration value).
#include <cstdint>
#include <string>

namespace eng {

enum class AudioKind : int32_t { Sound = 0, Music = 1 };

struct AudioClipKey {
  AudioKind kind = AudioKind::Sound;
  int32_t number = 0;
  friend bool operator==(const AudioClipKey&, const AudioClipKey&) = default;
};

struct AudioClip {
  AudioClipKey key;
  std::string name;      // for messages and content checks
  float length = 0.f;    // seconds
  float volume = 1.f;    // the clip's default volume, 0..1
  bool loop = false;     // music: the track loops; sounds loop only when played as a loop
  bool spatial = false;  // placed in the world (else heard the same everywhere)
};

}  // namespace eng
