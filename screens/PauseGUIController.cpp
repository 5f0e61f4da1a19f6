/*
 * Appends each call's two flags to a list; equal calls stay separate entries.
 */
#include "screens/PauseGUIController.h"

namespace game {

void PauseGUIController::SetupPausePanel(bool showContinueButton, bool updateButtonPositions) {
  setupPausePanelCalls.push_back({showContinueButton, updateButtonPositions});
}

}  // namespace game
