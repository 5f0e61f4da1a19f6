#pragma once
// The audio manager's voices, shared with the handles it gives out (they hold it weakly, so a
// handle that outlives its world is harmless). Only engine/audio includes this header.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace eng::detail {

// Volumes: NaN and values below 0 read as 0, above 1 as 1.
[[nodiscard]] inline float Clamp01(float v) { return !(v > 0.f) ? 0.f : (v > 1.f ? 1.f : v); }

// Seconds taken modulo a clip length into 0..length (0 for a clip without length).
[[nodiscard]] inline float WrapSeconds(float seconds, float length) {
  if (!(length > 0.f) || std::isnan(seconds)) return 0.f;
  float t = std::fmod(seconds, length);
  if (t < 0.f) t += length;
  return t < length ? t : 0.f;
}

struct Voice {
  enum class State : uint8_t { Free, Playing, Paused, Ended };

  uint32_t generation = 0;  // bumped when the slot is given to a new sound
  State state = State::Free;
  AudioClipKey clip;
  float length = 0.f;
  float clipVolume = 1.f;
  bool loop = false;
  bool spatial = false;
  float volume = 1.f;
  float pitch = 1.f;
  float time = 0.f;
  // Placement: `placed` when played at a transform; the position follows it while it exists.
  bool placed = false;
  Ref<Transform> follow;
  Vector3 position{};
  // Music fades: the fade level goes from fadeFrom to fadeTo over fadeSeconds.
  float fade = 1.f;
  float fadeFrom = 1.f;
  float fadeTo = 1.f;
  float fadeSeconds = 0.f;
  float fadeElapsed = 0.f;
  int32_t nextFree = -1;

  [[nodiscard]] bool live() const { return state == State::Playing || state == State::Paused; }
  [[nodiscard]] bool music() const { return clip.kind == AudioKind::Music; }
};

struct VoicePool {
  std::vector<Voice> voices;
  // Ended slots are reused oldest first, so an ended voice's record stays readable as long as
  // possible.
  int32_t freeHead = -1;
  int32_t freeTail = -1;

  struct MusicSlot {
    int32_t slot = -1;
    uint32_t generation = 0;
  };
  MusicSlot current;
  MusicSlot outgoing;

  float soundVolume = 1.f;
  float musicVolume = 1.f;
  float listenerVolume = 1.f;
  bool listenerPaused = false;

  // The voice a handle names, or null when its slot went to another sound.
  [[nodiscard]] Voice* Find(int32_t slot, uint32_t generation) {
    if (slot < 0 || static_cast<size_t>(slot) >= voices.size()) return nullptr;
    Voice& v = voices[static_cast<size_t>(slot)];
    return v.generation == generation && v.state != Voice::State::Free ? &v : nullptr;
  }
  [[nodiscard]] Voice* Find(const MusicSlot& m) { return Find(m.slot, m.generation); }
  [[nodiscard]] Voice* LiveMusic(const MusicSlot& m) {
    Voice* v = Find(m);
    return v && v->live() ? v : nullptr;
  }

  // A slot for a new sound: the oldest ended one, else a new one.
  int32_t Take() {
    int32_t slot = freeHead;
    if (slot >= 0) {
      Voice& v = voices[static_cast<size_t>(slot)];
      freeHead = v.nextFree;
      if (freeHead < 0) freeTail = -1;
    } else {
      slot = static_cast<int32_t>(voices.size());
      voices.emplace_back();
    }
    Voice& v = voices[static_cast<size_t>(slot)];
    const uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = Voice{};
    v.generation = generation;
    return slot;
  }

  // Stops a live voice: it reads as not playing and keeps its last time until its slot is
  // taken again.
  void End(int32_t slot) {
    Voice& v = voices[static_cast<size_t>(slot)];
    if (!v.live()) return;
    v.state = Voice::State::Ended;
    v.follow.reset();
    v.nextFree = -1;
    if (freeTail >= 0)
      voices[static_cast<size_t>(freeTail)].nextFree = slot;
    else
      freeHead = slot;
    freeTail = slot;
    if (current.slot == slot && current.generation == v.generation) current = {};
    if (outgoing.slot == slot && outgoing.generation == v.generation) outgoing = {};
  }

  [[nodiscard]] float EffectiveVolume(const Voice& v) const {
    const float kindVolume = v.music() ? musicVolume * v.fade : soundVolume;
    return v.clipVolume * v.volume * kindVolume * listenerVolume;
  }
};

}  // namespace eng::detail
