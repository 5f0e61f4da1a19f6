/*
 * Fills the component registry it is given with the level world's types, pairing each class with
 * the text name that scene and template files use for it. It keeps no state of its own; everything
 * goes into the caller's registry. A new component needs both its header included above and its
 * own Register line below.
 */
#include "world/WorldComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "world/AudioManangerHelper.h"
#include "world/BottomRuinConnectorController.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/CubeVsBabyController.h"
#include "world/Destroyable.h"
#include "world/DraggableCameraController.h"
#include "world/ElementHealth.h"
#include "world/FoVController.h"
#include "world/GotShieldTrigger.h"
#include "world/GroundDistanceHelper.h"
#include "world/LookToCamera.h"
#include "world/LookToCameraUpdate.h"
#include "world/MainCamera.h"
#include "world/MineralSettings.h"
#include "world/MiningZone.h"
#include "world/MothershipController.h"
#include "world/MovableObject.h"
#include "world/MoveItemToDuze.h"
#include "world/PickupDropController.h"
#include "world/PointerAttach.h"
#include "world/SciencePointValue.h"
#include "world/TileMap.h"
#include "world/TutorialGUIController.h"
#include "world/UniqueID.h"
#include "world/ZoomCamera.h"

namespace game {

// The header only forward-declares ComponentTypes, so callers need not pull in the component
// headers; the template calls below need its full definition, included here.
void RegisterWorldComponentTypes(eng::ComponentTypes& types) {
  // The string is a key matched against data, so its spelling has to agree with the files that
  // name it. Renaming the class alone is harmless to them; changing the string is not.
  types.Register<AudioManangerHelper>("AudioManangerHelper");
  types.Register<TileMap>("TileMap");
  types.Register<MovableObject>("MovableObject");
  types.Register<MothershipController>("MothershipController");
  types.Register<MineralSettings>("MineralSettings");
  types.Register<UniqueID>("UniqueID");
  types.Register<GroundDistanceHelper>("GroundDistanceHelper");
  types.Register<PointerAttach>("PointerAttach");
  types.Register<CameraFollow>("CameraFollow");
  types.Register<Boundaries>("Boundaries");
  types.Register<FoVController>("FoVController");
  types.Register<DraggableCameraController>("DraggableCameraController");
  types.Register<ZoomCamera>("ZoomCamera");
  types.Register<LookToCamera>("LookToCamera");
  // Separate from LookToCamera: the two names select different classes and are not aliases.
  types.Register<LookToCameraUpdate>("LookToCameraUpdate");
  types.Register<MainCamera>("MainCamera");
  types.Register<TutorialGUIController>("TutorialGUIController");
  types.Register<BottomRuinConnectorController>("BottomRuinConnectorController");
  types.Register<Destroyable>("Destroyable");
  types.Register<ElementHealth>("ElementHealth");
  types.Register<CubeVsBabyController>("CubeVsBabyController");
  types.Register<SciencePointValue>("SciencePointValue");
  types.Register<PickupDropController>("PickupDropController");
  // As with the first entry, the key keeps the class's exact spelling.
  types.Register<MoveItemToDuze>("MoveItemToDuze");
  types.Register<GotShieldTrigger>("GotShieldTrigger");
  types.Register<MiningZone>("MiningZone");
}

}  // namespace game
