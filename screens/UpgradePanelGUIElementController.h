#pragma once
// One upgrade row of the hangar. For now only the upgrade elements it names.
#include <cstdint>

namespace game {

class UpgradePanelGUIElementController {
 public:
  // In the order of the saved progress's upgrade levels.
  enum class UpgradePanelGUIElements : int32_t {
    Sensors = 0,
    HullIntegrity = 1,
    Energy = 2,
    Engine = 3,
    LG_FirePower = 4,
    LG_FireRate = 5,
    LG_Cooldown = 6,
    LG_PowerSource = 7,
    GG_PowerSource = 8,
  };
};

}  // namespace game
