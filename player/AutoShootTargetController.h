#pragma once
// Marks an object as a target of the ship's automatic aim. Every active controller is in the
// game-wide `instances` registry (joined on activation, left on deactivation); FindTargets
// returns the aim points the ship can see within range.
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace game {

class AutoShootTargetController final : public eng::Behaviour {
 public:
  // The registry starts with room for this many targets.
  static constexpr size_t kInitialCapacity = 100;
  // Layers 0, 3 and 15 block the line of sight.
  static constexpr int32_t kSightBlockingMask = 32777;
  static constexpr float kRange = 5.f;
  static constexpr float kBossFightRange = 10.f;

  // Optional aim point chosen in the scene.
  eng::Ref<eng::SceneObject> AsTarget;
  ENG_STORED(AutoShootTargetController, eng::Behaviour, AsTarget)

  // The live, active controllers in the order they were activated.
  [[nodiscard]] static const std::vector<eng::Ref<AutoShootTargetController>>& instances();

  // The aim point's world position.
  [[nodiscard]] eng::Vector3 position() const;
  // The aim point: AsTarget's transform, else the child "ASTarget", else the object's own
  // transform (fixed at creation).
  [[nodiscard]] const eng::Ref<eng::Transform>& aimPoint() const { return _transform; }

  // The aim points within range of the ship (10 in a boss fight) with a clear line of sight,
  // in registry order.
  [[nodiscard]] static std::vector<eng::Ref<eng::Transform>> FindTargets();
  // The same seen from `from` (what FindTargets uses, with the ship's position).
  [[nodiscard]] static std::vector<eng::Ref<eng::Transform>> FindTargets(eng::Vector3 from,
                                                                         bool isInBossFight);
  // The controller whose aim point is nearest to `point` (the earlier one on a tie); absent
  // when the registry is empty.
  [[nodiscard]] static eng::Ref<AutoShootTargetController> FindNearest(eng::Vector3 point);

  static void ResetForTests();

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  eng::Ref<eng::Transform> _transform;
};

}  // namespace game
