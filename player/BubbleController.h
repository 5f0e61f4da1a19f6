#pragma once
// The ship's thought bubble, as far as the HUD drives it: the icon last asked for.
#include "core/BaseBehaviour.h"
#include "screens/ConsumableButtonController.h"

namespace game {

class BubbleController : public vexa::BaseBehaviour {
 public:
  using Consumables = ConsumableButtonController::Consumables;

  // The icon last asked for (None included).
  Consumables ActiveConsumable = Consumables::None;

  void ChangeIcon(Consumables type) { ActiveConsumable = type; }
};

}  // namespace game
