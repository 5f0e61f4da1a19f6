#pragma once
// The generic creature (cube, squidblob, wasp). For now what the ship and its bolts read and call.
#include <cstdint>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityController : public eng::Behaviour {
 public:
  enum class EntityType : int32_t { Cube = 0, SquidBlob = 1, Wasp = 2 };

  EntityType CurrentEntityType = EntityType::Cube;
  // The mutation's visible parts; a creature with at least one is mutated.
  std::vector<eng::Ref<eng::SceneObject>> MutationList;
  ENG_STORED(EntityController, eng::Behaviour, MutationList)

  // Damage from the ship's laser bolt at the bolt's first contact point (recorded for now).
  struct HealthChange {
    float damage = 0.f;
    eng::Vector3 colPoint{};
  };
  std::vector<HealthChange> healthChanges;
  void ChangeHealth(float damage, eng::Vector3 colPoint) { healthChanges.push_back({damage, colPoint}); }
  // Cures the creature and ends its attack (recorded for now).
  void RemoveMutationAndStopAttack() { ++removeMutationCalls; }
  // Ends the creature's chase of the ship (recorded for now).
  void CancelAttackDuze() { ++cancelAttackCalls; }

  int32_t removeMutationCalls = 0;
  int32_t cancelAttackCalls = 0;
};

}  // namespace game
