#include "player/GrabReleaseController.h"

#include "engine/ui/Text.h"

namespace game {

void GrabReleaseController::SetButtonText(const std::string& text) {
  if (buttonText) buttonText->SetText(text);
}

}  // namespace game
