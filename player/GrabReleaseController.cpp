/*
 * Finds the grab button by its tag and sets its label, leaving a button without a text unchanged.
 */
#include "player/GrabReleaseController.h"

#include "engine/ui/Text.h"
#include "player/FindTagged.h"

namespace game {

eng::Ref<GrabReleaseController> GrabReleaseController::FindButton() {
  return FindTaggedAmongAll<GrabReleaseController>("GrabButton");
}

void GrabReleaseController::SetButtonText(const std::string& text) {
  if (buttonText) buttonText->SetText(text);
}

}  // namespace game
