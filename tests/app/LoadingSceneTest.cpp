// The shipped "Loading" scene carries a level change from the boot scene.
#include <gtest/gtest.h>

#include "app/Content.h"
#include "app/Startup.h"
#include "callbackmanager/CallbackManager.h"
#include "engine/testing/TestWorld.h"
#include "loadinghandler/GameManager.h"
#include "loadinghandler/LoadingHandler.h"

namespace {

// Starts from a bare one-object scene, so the level change depends only on the shipped content and
// start-up table. The handlers' statics outlive a world and are reset before one is made.
TEST(LoadingScene, ShippedSceneCarriesALevelChange) {
  vexa::CallbackManager::ResetForTests();
  vexa::LoadingHandler::ResetForTests();
  vexa::GameManager::ResetForTests();
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  ASSERT_TRUE(world->scenes().Contains("Loading"));
  ASSERT_TRUE(world->scenes().Contains("galaxy"));
  world.RegisterScene("Boot", [](eng::SceneBuilder& s) { s.Object("Start"); });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  world.Frame();

  vexa::GameManager::LoadLevel("galaxy");
  EXPECT_TRUE(vexa::LoadingHandler::IsLoading());
  // The limit turns a change that never finishes into a failed expectation instead of an endless
  // wait.
  EXPECT_TRUE(world.RunUntil([] { return !vexa::LoadingHandler::IsLoading(); }, 20));
  world.Frame();
  // One scene left means that both the boot scene and the loading scene have been unloaded.
  EXPECT_EQ(world->sceneCount(), 1);
  EXPECT_EQ(world->GetActiveScene().name(), "galaxy");
  EXPECT_FALSE(vexa::LoadingHandler::Interface) << "the shipped scene has no loading screen";
  // The sum is zero only when there are neither errors nor warnings.
  EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Warning), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
  vexa::GameManager::ResetForTests();
  vexa::CallbackManager::ResetForTests();
}

}  // namespace
