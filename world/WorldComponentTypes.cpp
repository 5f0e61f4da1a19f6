#include "world/WorldComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "world/AudioManangerHelper.h"
#include "world/MothershipController.h"
#include "world/MovableObject.h"
#include "world/TileMap.h"

namespace game {

void RegisterWorldComponentTypes(eng::ComponentTypes& types) {
  types.Register<AudioManangerHelper>("AudioManangerHelper");
  types.Register<TileMap>("TileMap");
  types.Register<MovableObject>("MovableObject");
  types.Register<MothershipController>("MothershipController");
}

}  // namespace game
