#pragma once
// The world service that delivers particle hits after each physics step's contact steps (see
// ParticleSystem.h). Used only by particle systems.
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class World;
class ParticleSystem;
class SceneObject;
class Collider2D;

class ParticleHits {
 public:
  // After the contact steps of the 2D and 3D physics, which run at order 0.
  static constexpr int kHookOrder = 100;

  explicit ParticleHits(World& world);
  ~ParticleHits();
  ParticleHits(const ParticleHits&) = delete;
  ParticleHits& operator=(const ParticleHits&) = delete;

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  void Inject(ParticleSystem& system, const Ref<SceneObject>& target);

 private:
  struct Injected {
    Ref<ParticleSystem> system;
    Ref<SceneObject> target;
  };
  struct Hit {
    Ref<ParticleSystem> system;
    Ref<SceneObject> target;
    Ref<Collider2D> collider;
  };

  void Deliver();
  void Collect(ParticleSystem& system);

  World& world_;
  int hook_ = 0;
  std::vector<ParticleSystem*> systems_;
  std::vector<Injected> injected_;
  std::vector<Hit> hits_;
  std::vector<Ref<Collider2D>> buffer_;
};

}  // namespace eng
