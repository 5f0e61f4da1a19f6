#include "game/HelperFunctions.h"

#include <string>

#include "engine/core/Convert.h"
#include "engine/text/CaseMap.h"
#include "game/AppController.h"
#include "game/ConstantsDataController.h"
#include "game/DuzeDataController.h"
#include "game/FathershipProgressDataController.h"

namespace game {

bool HelperFunctions::IsFathershipUpgradeAvailable() const {
  const int32_t crystals = DuzeDataController::GetCollectedMineralVal();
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

}  // namespace game
