/*
 * Registers the descriptions of the game core's two data types in one call.
 */
#include "game/GameCoreTypes.h"

#include "engine/meta/Registration.h"
#include "game/DuzeData.h"
#include "game/LevelCompletition.h"

namespace game {

void RegisterGameCoreTypes() { eng::meta::Register<DuzeData, LevelCompletition>(); }

}  // namespace game
