/*
 * Prepares a world for the game's files in a fixed order: project settings, data assets, component
 * types, and the files last, because they refer to all three by name. The result is that of the
 * file step alone; the registrations before it report nothing back.
 */
#include "app/Content.h"

#include "content/GameContent.h"
#include "creatures/CreaturesTypes.h"
#include "engine/content/SceneFiles.h"
#include "engine/scene/World.h"
#include "game/GameComponentTypes.h"
#include "player/PlayerTypes.h"
#include "screens/ScreensTypes.h"
#include "uitools/UiToolsComponentTypes.h"
#include "world/WorldComponentTypes.h"

namespace duze {

void RegisterComponentTypes(eng::ComponentTypes& types) {
  eng::RegisterEngineComponentTypes(types);
  vexa::RegisterUiToolsComponentTypes(types);
  game::RegisterGameComponentTypes(types);
  game::RegisterWorldComponentTypes(types);
  game::RegisterScreensComponentTypes(types);
  game::RegisterPlayerComponentTypes(types);
  game::RegisterCreaturesComponentTypes(types);
}

bool InstallContent(eng::World& world) {
  game::RegisterProjectSettings();                   // files name layers
  game::RegisterGameDataAssets(world.dataAssets());  // ... and surface materials
  // The registry belongs to this world, so a second world needs its own call.
  RegisterComponentTypes(eng::ComponentTypes::Of(world));
  return eng::SceneFiles::Of(world).Install();
}

}  // namespace duze
