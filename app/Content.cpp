#include "app/Content.h"

#include "app/BootLogo.h"
#include "engine/content/SceneFiles.h"
#include "engine/scene/World.h"

namespace duze {

void RegisterComponentTypes(eng::ComponentTypes& types) {
  eng::RegisterEngineComponentTypes(types);
  types.Register<BootLogo>("BootLogo");
}

bool InstallContent(eng::World& world) {
  RegisterComponentTypes(eng::ComponentTypes::Of(world));
  return eng::SceneFiles::Of(world).Install();
}

}  // namespace duze
