/*
 * Tick sets the continue line again from its text key each frame. SetupMessagePanel needs the body
 * text and panel animation assigned, as only the continue parts are null-checked.
 */
#include "screens/MessageGUIController.h"

#include "game/LanguageController.h"

namespace game {

void MessageGUIController::Tick() {
  if (TapToContinue) LanguageController::SetLocalizedText(TapToContinue, "tap_to_continue");
}

void MessageGUIController::SetupMessagePanel(const std::string& bodyMessage, bool showContinueButton) {
  if (ContinueButton) ContinueButton->SetActive(showContinueButton);
  TutorialBodyText->SetText(bodyMessage);
  PanelHerpElement->show(false);
}

void MessageGUIController::HideGui() {
  PanelHerpElement->hide();
  sceneObject()->SetActive(false);
}

}  // namespace game
