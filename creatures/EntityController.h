#pragma once
// The generic creature (cube, squidblob, wasp). For now what the ship reads and calls.
#include <cstdint>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityController : public eng::Behaviour {
 public:
  // The mutation's visible parts; a creature with at least one is mutated.
  std::vector<eng::Ref<eng::SceneObject>> MutationList;
  ENG_STORED(EntityController, eng::Behaviour, MutationList)

  // Cures the creature and ends its attack (recorded for now).
  void RemoveMutationAndStopAttack() { ++removeMutationCalls; }
  // Ends the creature's chase of the ship (recorded for now).
  void CancelAttackDuze() { ++cancelAttackCalls; }

  int32_t removeMutationCalls = 0;
  int32_t cancelAttackCalls = 0;
};

}  // namespace game
