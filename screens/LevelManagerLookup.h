#pragma once
// The level manager of the loaded level: the GameHandler on the scene object named
// "GameHandler"; absent outside a level.
#include "engine/scene/Ref.h"

namespace game {

class GameHandler;

[[nodiscard]] eng::Ref<GameHandler> FindLevelManager();

}  // namespace game
