/*
 * Stores the latest icon or text and counts every request, repeated values included.
 */
#include "player/BubbleController.h"

namespace game {

void BubbleController::ChangeIcon(Consumables type) {
  ActiveConsumable = type;
  ++changeIconCalls;
}

void BubbleController::ChangeBubbleText(const std::string& text) {
  bubbleText = text;
  ++changeBubbleTextCalls;
}

}  // namespace game
