/*
 * Records each use request in call order and counts tag checks; no saved count changes.
 */
#include "screens/ConsumableButtonController.h"

namespace game {

void ConsumableButtonController::UseConsumable(bool isAutoActivated, bool doNotChangeCount) {
  useConsumableCalls.push_back({isAutoActivated, doNotChangeCount});
}

void ConsumableButtonController::CheckButtonTagNeedChange() { ++checkButtonTagCalls; }

}  // namespace game
