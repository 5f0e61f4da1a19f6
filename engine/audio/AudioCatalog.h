#pragma once
// eng::AudioCatalog: the clips the audio manager can play, read from a content file (by
// default the resource "Audio/AudioCatalog"), a JSON array of entries:
//
//   [{"kind": "sound", "number": 5, "name": "button_hit", "length": 0.25, "volume": 1,
//     "loop": false, "spatial": false}, ...]
//
// "kind" ("sound" or "music"), "number" and "length" (seconds, 0 or more) are required;
// "name" defaults to "", "volume" to 1 (clamped to 0..1), "loop" and "spatial" to false.
// An entry that breaks these rules, or repeats a kind and number, is left out with an error
// naming the file and the entry's index; text that is not a JSON array gives an empty
// catalogue and an error.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioCatalog {
 public:
  static constexpr std::string_view kResourcePath = "Audio/AudioCatalog";

  AudioCatalog() = default;
  explicit AudioCatalog(std::vector<AudioClip> clips);

  // `source` names the file in error messages.
  [[nodiscard]] static AudioCatalog Parse(std::string_view json, std::string_view source);

  // Null when the catalogue has no such clip.
  [[nodiscard]] const AudioClip* Find(AudioClipKey key) const;
  [[nodiscard]] const std::vector<AudioClip>& clips() const { return clips_; }

 private:
  std::vector<AudioClip> clips_;  // in file order
};

}  // namespace eng
