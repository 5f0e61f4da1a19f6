/*
 * Finds the level manager by object name, giving null when the object or its component is absent.
 */
#include "screens/LevelManagerLookup.h"

#include "engine/scene/World.h"
#include "game/GameHandler.h"

namespace game {

eng::Ref<GameHandler> FindLevelManager() {
  const eng::Ref<eng::SceneObject> object = eng::World::Require().Find("GameHandler");
  return object ? object->GetComponent<GameHandler>() : nullptr;
}

}  // namespace game
