/*
 * Feeds two separate registries: the described ad types go to the metadata registration, and the
 * screens' components are bound to the names scene files use for them. The first function takes no
 * argument, while the second fills the registry its caller passes in.
 */
#include "screens/ScreensTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/meta/Registration.h"
#include "screens/AdMediationService.h"
#include "screens/AutoUseConsumable.h"
#include "screens/CallMotherShipButtonController.h"
#include "screens/ConsumableButtonController.h"
#include "screens/DuzeHUDSpawner.h"
#include "screens/EndGame.h"
#include "screens/HomeGUIController.h"
#include "screens/IngameGUIController.h"
#include "screens/IngameShopButtonController.h"
#include "screens/LevelEndGUIController.h"
#include "screens/LevelEndResultGUIController.h"
#include "screens/LoadingMaskGUI.h"
#include "screens/MainMenuController.h"
#include "screens/MessageGUIController.h"
#include "screens/MineralPointer.h"
#include "screens/PauseGUIController.h"
#include "screens/ProgressController.h"
#include "screens/RadialHUD.h"
#include "screens/UpgradeGUI.h"
#include "screens/UpgradePanelGUIElementController.h"
#include "screens/VictoryGUIController.h"

namespace game {

// The enum and the placement definition are registered in the same call as the service, so the
// three are described together.
void RegisterScreensTypes() { eng::meta::Register<AdTypeEnum, AdPlacementDefinition, AdMediationService>(); }

// Each string is the key that scene files carry and is independent of the C++ class name. Renaming
// a class must leave its string alone, or scenes that name it no longer match. A new component
// that scenes name needs its own line here.
void RegisterScreensComponentTypes(eng::ComponentTypes& types) {
  types.Register<MainMenuController>("MainMenuController");
  types.Register<UpgradeGUI>("UpgradeGUI");
  types.Register<MessageGUIController>("MessageGUIController");
  types.Register<LoadingMaskGUI>("LoadingMaskGUI");
  types.Register<IngameGUIController>("IngameGUIController");
  types.Register<IngameShopButtonController>("IngameShopButtonController");
  types.Register<ProgressController>("ProgressController");
  types.Register<MineralPointer>("MineralPointer");
  types.Register<CallMotherShipButtonController>("CallMotherShipButtonController");
  types.Register<HomeGUIController>("HomeGUIController");
  types.Register<DuzeHUDSpawner>("DuzeHUDSpawner");
  types.Register<RadialHUD>("RadialHUD");
  types.Register<ConsumableButtonController>("ConsumableButtonController");
  types.Register<PauseGUIController>("PauseGUIController");
  types.Register<AutoUseConsumable>("AutoUseConsumable");
  types.Register<LevelEndResultGUIController>("LevelEndResultGUIController");
  types.Register<LevelEndGUIController>("LevelEndGUIController");
  types.Register<VictoryGUIController>("VictoryGUIController");
  types.Register<EndGame>("EndGame");
}

}  // namespace game
