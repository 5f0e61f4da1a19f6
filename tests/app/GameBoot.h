#pragma once
// The game as the executable sets it up, for tests that boot it: every static reset, the
// content installed, the data assets and the start-up table in place.
#include "app/Content.h"
#include "app/Startup.h"
#include "buildconfig/BuildConfigLoader.h"
#include "callbackmanager/CallbackManager.h"
#include "core/StartupTable.h"
#include "engine/scene/World.h"
#include "loadinghandler/GameManager.h"
#include "loadinghandler/LoadingHandler.h"
#include "tests/game/GameFixture.h"

namespace duze::testing {

inline void ResetAppStatics() {
  game::testing::ResetGameStatics();
  vexa::CallbackManager::ResetForTests();
  vexa::LoadingHandler::ResetForTests();
  vexa::GameManager::ResetForTests();
  vexa::BuildConfigLoader::EditorInit();  // forgets an earlier pre-warm
}

// False when a content file was refused.
[[nodiscard]] inline bool InstallGame(eng::World& world, vexa::StartupTable& table) {
  if (!InstallContent(world)) return false;
  BuildStartupTable(table);
  InstallStartup(world, table);
  return true;
}

}  // namespace duze::testing
