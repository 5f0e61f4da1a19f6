/*
 * Turns the JSON text of a catalogue into a list of clips and finds clips in it by kind and
 * number. Parsing goes entry by entry: each is checked field by field into a fresh clip, then
 * tested against the clips already accepted, so one bad entry costs only itself. Errors are
 * logged, not thrown, and the caller gets whatever could be read.
 */
#include "engine/audio/AudioCatalog.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/detail/VoicePool.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Json = nlohmann::json;

std::string Where(std::string_view source, size_t index) {
  return "Audio catalogue '" + std::string(source) + "', entry " + std::to_string(index) + ": ";
}

// The entry as a clip, or the reason it is refused.
bool ReadEntry(const Json& entry, AudioClip& clip, std::string& error) {
  if (!entry.is_object()) {
    error = "not an object";
    return false;
  }
  auto kind = entry.find("kind");
  if (kind == entry.end() || !kind->is_string() || (*kind != "sound" && *kind != "music")) {
    error = "\"kind\" must be \"sound\" or \"music\"";
    return false;
  }
  clip.key.kind = *kind == "sound" ? AudioKind::Sound : AudioKind::Music;
  auto number = entry.find("number");
  // The type test comes first so that only whole numbers reach the range test, which keeps the
  // narrowing to int32_t below from losing digits. A value written as 5.0 is a floating-point
  // number to the parser and is refused.
  if (number == entry.end() || !number->is_number_integer() || *number < INT32_MIN || *number > INT32_MAX) {
    error = "\"number\" must be a whole number";
    return false;
  }
  clip.key.number = number->get<int32_t>();
  auto length = entry.find("length");
  // The type is tested before get, which would throw on a text or an object.
  if (length == entry.end() || !length->is_number() || !(length->get<double>() >= 0.0)) {
    error = "\"length\" must be a number of seconds, 0 or more";
    return false;
  }
  clip.length = length->get<float>();
  if (auto name = entry.find("name"); name != entry.end()) {
    if (!name->is_string()) {
      error = "\"name\" must be a text";
      return false;
    }
    clip.name = name->get<std::string>();
  }
  if (auto volume = entry.find("volume"); volume != entry.end()) {
    if (!volume->is_number()) {
      error = "\"volume\" must be a number";
      return false;
    }
    clip.volume = detail::Clamp01(volume->get<float>());
  }
  // Each field name is paired with the member it fills. A missing field leaves the clip's default
  // of false.
  for (auto [field, target] : {std::pair{"loop", &clip.loop}, std::pair{"spatial", &clip.spatial}}) {
    auto flag = entry.find(field);
    if (flag == entry.end()) continue;
    if (!flag->is_boolean()) {
      error = std::string("\"") + field + "\" must be true or false";
      return false;
    }
    *target = flag->get<bool>();
  }
  return true;
}

}  // namespace

AudioCatalog::AudioCatalog(std::vector<AudioClip> clips) : clips_(std::move(clips)) {}

AudioCatalog AudioCatalog::Parse(std::string_view json, std::string_view source) {
  AudioCatalog catalog;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_array()) {
    Log::Error("Audio catalogue '" + std::string(source) + "' is not a JSON array of clips.");
    return catalog;
  }
  for (size_t i = 0; i < root.size(); ++i) {
    AudioClip clip;
    std::string error;
    if (!ReadEntry(root[i], clip, error)) {
      Log::Error(Where(source, i) + error + "; left out.");
      continue;
    }
    // The first entry with a given key is kept. Sound 5 and music 5 are different keys and can
    // both be present.
    if (catalog.Find(clip.key)) {
      Log::Error(Where(source, i) + "repeats " + (clip.key.kind == AudioKind::Sound ? "sound " : "music ") +
                 std::to_string(clip.key.number) + "; left out.");
      continue;
    }
    catalog.clips_.push_back(std::move(clip));
  }
  return catalog;
}

// The pointer leads into clips_, so it must not be kept beyond a change or the end of this
// catalogue.
const AudioClip* AudioCatalog::Find(AudioClipKey key) const {
  for (const auto& c : clips_) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

}  // namespace eng
