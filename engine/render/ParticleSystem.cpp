/*
 * Simulates emission by counting particles, without tracking single ones. Play() and Stop() switch
 * the state that Tick() advances by the world's frame time; Emit() adds to the totals at once,
 * playing or not. While active, the system is registered with ParticleHits, which delivers its
 * hits.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/render/ParticleHits.h"
#include "engine/scene/World.h"

namespace eng {

void ParticleSystem::Play() {
  // Only a stopped system starts from zero; Play() on a playing one keeps its time and carried
  // fraction.
  if (!playing_) {
    time_ = 0.f;
    rateCarry_ = 0.0;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int32_t count) {
  if (count <= 0) return;
  emitted_ += count;
  bursts_ += count;
  ++emitCalls_;
}

Ref<ParticleSystemRenderer> ParticleSystem::renderer() const {
  return GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::InjectHit(const Ref<SceneObject>& target) {
  world().Service<ParticleHits>().Inject(*this, target);
}

void ParticleSystem::OnActivated() {
  if (!registered_) {
    world().Service<ParticleHits>().Add(this);
    registered_ = true;
  }
  if (playOnAwake) Play();
}

void ParticleSystem::OnDeactivated() {
  if (!registered_) return;
  registered_ = false;
  if (auto* hits = world().FindService<ParticleHits>()) hits->Remove(this);
}

void ParticleSystem::Tick() {
  if (!playing_) return;
  const float dt = world().clocks().deltaTime;
  if (!loop && time_ + dt >= duration) {
    // The rest of the duration still emits, then the system stops.
    const float left = std::max(0.f, duration - time_);
    if (emissionEnabled && rateOverTime > 0.f) rateCarry_ += static_cast<double>(rateOverTime) * left;
    time_ = duration;
    playing_ = false;
  } else {
    time_ += dt;
    // The remainder keeps the overshoot: with duration 1, time 1.1 continues at 0.1.
    if (loop && duration > 0.f && time_ >= duration) time_ = std::fmod(time_, duration);
    if (emissionEnabled && rateOverTime > 0.f) rateCarry_ += static_cast<double>(rateOverTime) * dt;
  }
  // Frame deltas are floats (0.02 is a little below 1/50): a particle a hair short counts.
  const double whole = std::floor(rateCarry_ + 1e-6);
  emitted_ += static_cast<int64_t>(whole);
  // Carries the fraction over: rate 10 for 0.25 s makes 2.5, so 2 count now and 0.5 stays. The
  // tolerance above can leave this slightly below 0, which later ticks make up.
  rateCarry_ -= whole;
}

}  // namespace eng
