#pragma once
// The ship's thought bubble: an icon of the consumable the pilot needs, or a short text.
#include <cstdint>
#include <string>

#include "core/BaseBehaviour.h"
#include "screens/ConsumableButtonController.h"

namespace game {

class BubbleController : public vexa::BaseBehaviour {
 public:
  using Consumables = ConsumableButtonController::Consumables;

  // The icon last asked for.
  Consumables ActiveConsumable = Consumables::None;

  void ChangeIcon(Consumables type);
  void ChangeBubbleText(const std::string& text);

  // The last text shown and the number of calls (the bubble's widgets come with its own class).
  std::string bubbleText;
  int32_t changeIconCalls = 0;
  int32_t changeBubbleTextCalls = 0;
};

}  // namespace game
