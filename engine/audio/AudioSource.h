#pragma once
// eng::AudioSource: a handle to one voice of the audio manager (a sound or a music track),
// checked by generation: once the voice has ended (stopped, finished, or stopped with the
// music) the handle reads as not playing and keeps the voice's last time until the voice's
// slot is given to another sound; from then on it reads as an empty handle (not playing, time
// 0). It never reaches a voice that plays another sound, and every operation through a stale
// or empty handle does nothing. Copies name the same voice.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace detail {
struct VoicePool;
struct Voice;
}  // namespace detail

class AudioSource {
 public:
  AudioSource() = default;

  // The voice still plays or is paused.
  [[nodiscard]] explicit operator bool() const;
  [[nodiscard]] bool isPlaying() const;
  // Stopped for good: the handle goes stale.
  void Stop();
  // A paused voice holds its time and reads as not playing until UnPause.
  void Pause();
  void UnPause();

  // The handle's own volume, 0..1 (clamped), multiplied into the voice's loudness.
  [[nodiscard]] float volume() const;
  void SetVolume(float volume);
  // Playback speed: time runs at the unscaled frame delta x pitch (a pitch of 0 or less holds).
  [[nodiscard]] float pitch() const;
  void SetPitch(float pitch);
  // Seconds into the clip. Setting wraps a looping voice by the clip length and clamps a
  // one-shot to 0..length.
  [[nodiscard]] float time() const;
  void SetTime(float seconds);
  // The clip the voice plays, while its record is kept.
  [[nodiscard]] std::optional<AudioClipKey> clip() const;

  friend bool operator==(const AudioSource& a, const AudioSource& b);

 private:
  friend class AudioManager;
  AudioSource(const std::shared_ptr<detail::VoicePool>& pool, int32_t slot, uint32_t generation)
      : pool_(pool), slot_(slot), generation_(generation) {}
  [[nodiscard]] detail::Voice* Voice() const;

  std::weak_ptr<detail::VoicePool> pool_;
  int32_t slot_ = -1;
  uint32_t generation_ = 0;
};

}  // namespace eng
