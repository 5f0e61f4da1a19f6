#pragma once
// eng::ParticleHit: what OnParticleHit receives: the particle system whose particles reached
// one of the object's colliders, and that collider (absent for an injected hit).
#include "engine/scene/Ref.h"

namespace eng {

class ParticleSystem;
class Collider2D;

struct ParticleHit {
  Ref<ParticleSystem> system;
  Ref<Collider2D> collider;
};

}  // namespace eng
