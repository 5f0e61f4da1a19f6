/*
 * Shows a completion message and fades its canvas group: other code sets targetAlpha and then
 * canChangeAlpha, and Tick does the moving.
 */
#include "game/ObjectiveCompletedController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "game/LanguageController.h"

namespace game {

void ObjectiveCompletedController::SetupMessage(const std::string& message) {
  if (Message) Message->text = message;
}

void ObjectiveCompletedController::OnStarted() {
  if (Title) Title->text = LanguageController::GetStringForKey("congratulations");
}

void ObjectiveCompletedController::Tick() {
  if (!canChangeAlpha || !ObjectCompletedCG) return;
  const float alpha =
      eng::Mathf::MoveTowards(ObjectCompletedCG->alpha(), targetAlpha, eng::Time::deltaTime());
  ObjectCompletedCG->SetAlpha(alpha);
  // MoveTowards lands exactly on the target instead of passing it, so the equality test holds:
  // from 0.95 towards 1 with a step of 0.1 gives 1.
  if (alpha == targetAlpha) canChangeAlpha = false;
}

}  // namespace game
