/*
 * Ties component names to their C++ types in the registry passed in; the strings are what scene
 * files refer to, so renaming a class must leave its string alone or existing scenes no longer
 * resolve it.
 */
#include "game/GameComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/EndLevel.h"
#include "game/GameControl.h"
#include "game/GameHandler.h"
#include "game/Logo.h"
#include "game/MissionContainerController.h"
#include "game/MissionItem.h"
#include "game/ObjectiveCompletedController.h"
#include "game/SceneChanger.h"

namespace game {

void RegisterGameComponentTypes(eng::ComponentTypes& types) {
  types.Register<Logo>("Logo");
  types.Register<SceneChanger>("SceneChanger");
  types.Register<GameControl>("GameControl");
  types.Register<GameHandler>("GameHandler");
  types.Register<MissionItem>("MissionItem");
  types.Register<MissionContainerController>("MissionContainerController");
  types.Register<ObjectiveCompletedController>("ObjectiveCompletedController");
  types.Register<EndLevel>("EndLevel");
}

}  // namespace game
