/*
 * Compares saved progress with the phases and constants of the data controllers, and stops and
 * restarts the game's time and sound. The class keeps no state of its own, so separate instances
 * act on the same shared data.
 */
#include "game/HelperFunctions.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Convert.h"
#include "engine/scene/Time.h"
#include "engine/text/CaseMap.h"
#include "game/AppController.h"
#include "game/ConstantsDataController.h"
#include "game/DuzeDataController.h"
#include "game/FathershipProgressDataController.h"
#include "player/Duze.h"
#include "world/VibrationManager.h"

namespace game {

bool HelperFunctions::IsFathershipUpgradeAvailable() const {
  const int32_t crystals = DuzeDataController::GetCollectedMineralVal();
  // The phase is cut to a whole number: 2.9 counts as 2, so a saved level of 2 gives no upgrade
  // yet.
  const int32_t phase = eng::FloatToInt(FathershipProgressDataController::GetFathershipProgressDataV2(
      crystals, AppController::LAST_PLAYED_LEVEL));
  return DuzeDataController::GetFathershipProgressLevel() < phase;
}

bool HelperFunctions::CheckIfLevelIsMilestone(std::string_view level) const {
  return FathershipProgressDataController::CheckIfLevelIsFathershipProgressMilestone(level);
}

int32_t HelperFunctions::CheckForDialog(std::string_view level) const {
  return eng::FloatToInt(
      ConstantsDataController::GetConstant(eng::text::ToLowerInvariant(level) + "_dialog"));
}

namespace {
// Asks for no ship where there is none (a menu scene): the singleton would make one.
bool ShieldIsOn() { return Duze::Initialized() && Duze::Instance()->isShieldActive(); }
}  // namespace

void HelperFunctions::PauseGame() const {
  eng::Time::SetTimeScale(0.f);
  eng::AudioListener::SetPause(true);
  if (ShieldIsOn()) VibrationManager::Cancel();
}

// Sets the scale to 1 rather than to an earlier value, so any slow motion from before the pause is
// not restored.
void HelperFunctions::ResumeGame() const {
  eng::Time::SetTimeScale(1.f);
  eng::AudioListener::SetPause(false);
  if (ShieldIsOn()) Duze::Instance()->StartVibrateForShield();
}

}  // namespace game
