#include "screens/ScreensTypes.h"

#include "screens/ConsumableButtonController.h"
#include "screens/UpgradePanelGUIElementController.h"

namespace game {

void RegisterScreensTypes() {}

}  // namespace game
