#pragma once
// eng::ParticleSystem: an emitter of particles that are counted, never simulated: playing and
// emitting state, bursts (Emit) and the emission rate over time add to the emitted count; the
// start speed and rotation are the constant values of new particles. A system that does not
// loop stops emitting once `duration` seconds of scaled time have passed.
//
// Particle hits: a system with collision on delivers OnParticleHit once per physics step, while
// it is emitting, to each object with a solid (non-trigger) 2D collider of the `collidesWith`
// layers inside its emission shape (a circle or a box around the object, scaled by it). Hits
// come after that step's contact steps, once per step for each system and object, to every
// component of the object that overrides the step (disabled ones too). InjectHit queues a hit
// for the next physics step, for tests.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/meta/TypeOf.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/Behaviour.h"

namespace eng {

enum class ParticleShape : int32_t { Circle = 0, Box = 1 };
ENG_ENUM(ParticleShape, "ParticleShape", Circle, Box)

class ParticleSystem final : public Behaviour {
 public:
  using RequiredComponents = Requires<ParticleSystemRenderer>;

  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.f;       // seconds
  float startSpeed = 5.f;     // constant start speed
  float startRotation = 0.f;  // degrees
  bool emissionEnabled = true;
  float rateOverTime = 10.f;  // particles per second
  ParticleShape shape = ParticleShape::Circle;
  float shapeRadius = 1.f;
  Vector2 shapeBoxSize{1.f, 1.f};
  bool collisionEnabled = false;
  int32_t collidesWith = -1;  // layer mask
  ENG_STORED(ParticleSystem, Behaviour, playOnAwake, loop, duration, startSpeed, startRotation,
             emissionEnabled, rateOverTime, shape, shapeRadius, shapeBoxSize, collisionEnabled, collidesWith)

  void Play();
  // Stops emitting (the counted particles are left alone).
  void Stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] bool isEmitting() const { return playing_ && emissionEnabled && isActiveAndEnabled(); }
  [[nodiscard]] float time() const { return time_; }

  // Emits `count` particles at once (playing or not); negative counts emit none.
  void Emit(int32_t count);
  // Bursts and rate emission together.
  [[nodiscard]] int64_t emittedCount() const { return emitted_; }
  // Particles given by Emit, and how many calls gave them.
  [[nodiscard]] int64_t burstCount() const { return bursts_; }
  [[nodiscard]] int32_t emitCalls() const { return emitCalls_; }

  [[nodiscard]] Ref<ParticleSystemRenderer> renderer() const;

  // Queues a hit on `target` for the next physics step (delivered as a real one, without a
  // collider).
  void InjectHit(const Ref<SceneObject>& target);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void Tick() override;

 private:
  bool playing_ = false;
  bool registered_ = false;
  float time_ = 0.f;
  double rateCarry_ = 0.0;
  int64_t emitted_ = 0;
  int64_t bursts_ = 0;
  int32_t emitCalls_ = 0;
};

}  // namespace eng
