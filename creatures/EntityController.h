#pragma once
// The generic creature (cube, squidblob, wasp). Empty for now.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityController : public eng::Behaviour {
 public:
  enum class EntityType : int32_t { Cube = 0, SquidBlob = 1, Wasp = 2 };

  EntityType CurrentEntityType = EntityType::Cube;

  // Damage from the ship's laser bolt at the bolt's first contact point. Recorded for now.
  struct HealthChange {
    float damage = 0.f;
    eng::Vector3 colPoint{};
  };
  std::vector<HealthChange> healthChanges;
  void ChangeHealth(float damage, eng::Vector3 colPoint) { healthChanges.push_back({damage, colPoint}); }
  // Cures the creature. Recorded for now: the count of calls.
  int32_t cureCalls = 0;
  void RemoveMutationAndStopAttack() { ++cureCalls; }
};

}  // namespace game
