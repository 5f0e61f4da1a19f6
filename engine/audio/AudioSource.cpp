/*
 * Each call resolves the handle afresh: it locks the weak pool pointer, then looks up slot and
 * generation, and a miss yields a default or does nothing. Reads also accept an ended voice until
 * its slot is reused, while changes need a live one. Stop goes through the pool's End because
 * ending also queues the slot for reuse and clears a matching music slot.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/detail/VoicePool.h"

namespace eng {

detail::Voice* AudioSource::Voice() const {
  auto pool = pool_.lock();
  // The pool outlives this call only while its world does, which is the caller's world.
  return pool ? pool->Find(slot_, generation_) : nullptr;
}

AudioSource::operator bool() const {
  const detail::Voice* v = Voice();
  return v && v->live();
}

bool AudioSource::isPlaying() const {
  const detail::Voice* v = Voice();
  return v && v->state == detail::Voice::State::Playing;
}

void AudioSource::Stop() {
  auto pool = pool_.lock();
  // Find also returns an ended voice, but End ignores it, so a second Stop cannot queue the slot
  // twice.
  if (pool && pool->Find(slot_, generation_)) pool->End(slot_);
}

void AudioSource::Pause() {
  detail::Voice* v = Voice();
  if (v && v->state == detail::Voice::State::Playing) v->state = detail::Voice::State::Paused;
}

void AudioSource::UnPause() {
  detail::Voice* v = Voice();
  if (v && v->state == detail::Voice::State::Paused) v->state = detail::Voice::State::Playing;
}

float AudioSource::volume() const {
  const detail::Voice* v = Voice();
  return v ? v->volume : 0.f;
}

void AudioSource::SetVolume(float volume) {
  detail::Voice* v = Voice();
  if (v && v->live()) v->volume = detail::Clamp01(volume);
}

float AudioSource::pitch() const {
  const detail::Voice* v = Voice();
  return v ? v->pitch : 1.f;
}

void AudioSource::SetPitch(float pitch) {
  detail::Voice* v = Voice();
  // Zero and negative pitches are stored as given.
  if (v && v->live() && !std::isnan(pitch)) v->pitch = pitch;
}

float AudioSource::time() const {
  const detail::Voice* v = Voice();
  return v ? v->time : 0.f;
}

void AudioSource::SetTime(float seconds) {
  detail::Voice* v = Voice();
  if (!v || !v->live() || std::isnan(seconds)) return;
  if (v->loop) {
    // In a 10 s loop, 23 becomes 3 and -2 becomes 8.
    v->time = detail::WrapSeconds(seconds, v->length);
  } else {
    v->time = seconds < 0.f ? 0.f : (seconds > v->length ? v->length : seconds);
  }
}

std::optional<AudioClipKey> AudioSource::clip() const {
  const detail::Voice* v = Voice();
  if (!v) return std::nullopt;
  return v->clip;
}

bool operator==(const AudioSource& a, const AudioSource& b) {
  // Ownership order still works after the pool is gone, so expired handles stay comparable; two
  // empty handles are equal.
  const bool samePool = !a.pool_.owner_before(b.pool_) && !b.pool_.owner_before(a.pool_);
  return samePool && a.slot_ == b.slot_ && a.generation_ == b.generation_;
}

}  // namespace eng
