#include "game/GameComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/GameControl.h"
#include "game/Logo.h"
#include "game/SceneChanger.h"

namespace game {

void RegisterGameComponentTypes(eng::ComponentTypes& types) {
  types.Register<Logo>("Logo");
  types.Register<SceneChanger>("SceneChanger");
  types.Register<GameControl>("GameControl");
}

}  // namespace game
