#pragma once
// Drops one random consumable where its object was when the object is destroyed in a running
// level, never the same kind twice in a row and not before the ship's drop cooldown has passed.
#include <cstdint>

#include "core/BaseBehaviour.h"

namespace game {

class PickupDropController final : public vexa::BaseBehaviour {
 public:
  bool canDropRepairKit = false;
  bool canDropEnergyCell = false;
  bool canDropShield = false;
  bool canDropSciencePoint = false;
  // The value of a dropped science point.
  int32_t sciencePointValue = 10;
  ENG_STORED(PickupDropController, vexa::BaseBehaviour, canDropRepairKit, canDropEnergyCell, canDropShield,
             canDropSciencePoint, sciencePointValue)

 protected:
  void OnDestroyed() override;
};

}  // namespace game
