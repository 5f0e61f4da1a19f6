#include <gtest/gtest.h>

#include "app/Startup.h"
#include "core/RoutineHandler.h"
#include "engine/testing/TestWorld.h"
#include "loadinghandler/GameManager.h"

using A = vexa::RuntimeInitializeMethodAttribute;

namespace {
std::vector<std::string> Names(const vexa::StartupTable& table, int loadType) {
  std::vector<std::string> out;
  for (const auto* e : table.Ordered(loadType)) out.push_back(e->name);
  return out;
}
}  // namespace

TEST(Startup, TableOrder) {
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  EXPECT_EQ(Names(table, A::BeforeSceneLoad),
            std::vector<std::string>{"ByteSerializerRegistration2::_RegisterAsSerializer"});
  EXPECT_EQ(
      Names(table, A::AfterSceneLoad),
      (std::vector<std::string>{"RoutineHandler::Initialize", "StorageManager::Init", "GameManager::Init",
                                "AndroidInputProxy::InitializePlugin", "Cloud::Init"}));
}

TEST(Startup, BootMakesThePersistentRoutineHandlerAfterTheFirstScene) {
  eng::testing::TestWorld world;
  bool handlerDuringScene = true;
  world.RegisterScene("Boot", [&handlerDuringScene](eng::SceneBuilder&) {
    handlerDuringScene = vexa::RoutineHandler::Initialized();
  });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  EXPECT_FALSE(handlerDuringScene);
  ASSERT_TRUE(vexa::RoutineHandler::Initialized());
  EXPECT_TRUE(vexa::RoutineHandler::Instance()->sceneObject()->IsPersistent());
}

TEST(Startup, BootRunsGameManagerInitAfterTheFirstScene) {
  eng::testing::TestWorld world;
  vexa::GameManager::ResetForTests();
  float duringScene = -1.f;
  world.RegisterScene(
      "Boot", [&duringScene](eng::SceneBuilder&) { duringScene = vexa::GameManager::pausedTimeScale; });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  EXPECT_EQ(duringScene, 0.f);
  EXPECT_EQ(vexa::GameManager::pausedTimeScale, 1.f);
  vexa::GameManager::ResetForTests();
}
