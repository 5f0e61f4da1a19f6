#pragma once
// A wasp nest. For now only the clearing the level manager asks for, recorded.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class WaspNestController final : public eng::Behaviour {
 public:
  // Calls of ClearNestWithoutAttack so far.
  int clearNestWithoutAttackCalls = 0;

  // Clears the nest at once (a nest the saved progress lists as cleared).
  void ClearNestWithoutAttack() { ++clearNestWithoutAttackCalls; }
};

}  // namespace game
