/*
 * Checks what the startup table holds and what its entries have done by the time the first scene
 * is built and after it. The boot tests share one path: register a scene named "Boot", fill a
 * table, install it on the world, then boot. In most of them the scene's callback samples some
 * static state, which is compared with the state after the boot. The scene must be registered and
 * the table installed before the boot, and static state that outlives a world is reset where a
 * test depends on its starting value.
 */
#include <gtest/gtest.h>

#include "app/Content.h"
#include "app/Startup.h"
#include "byteserializer/ByteSerializer.h"
#include "core/RoutineHandler.h"
#include "engine/meta/TypeOf.h"
#include "engine/services/JavaBridge.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/RTInvoker.h"
#include "loadinghandler/GameManager.h"
#include "uitools/SharedEventSystem.h"
#include "uitools/SharedInputModule.h"
#include "world/Vibration.h"
#include "world/VibrationManager.h"

using A = vexa::RuntimeInitializeMethodAttribute;

namespace {
// Turns the table's entry pointers into names, in the order Ordered gives them, so that a failed
// comparison prints readable text.
std::vector<std::string> Names(const vexa::StartupTable& table, int loadType) {
  std::vector<std::string> out;
  for (const auto* e : table.Ordered(loadType)) out.push_back(e->name);
  return out;
}
}  // namespace

// Compares whole lists, so an added, dropped or moved entry fails as well as a renamed one.
TEST(Startup, TableOrder) {
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  EXPECT_EQ(Names(table, A::BeforeSceneLoad),
            std::vector<std::string>{"ByteSerializerRegistration2::_RegisterAsSerializer"});
  EXPECT_EQ(Names(table, A::AfterSceneLoad),
            (std::vector<std::string>{"RoutineHandler::Initialize", "StorageManager::Init",
                                      "GameManager::Init", "AndroidInputProxy::InitializePlugin",
                                      "SharedEventSystem::Initilize", "Cloud::Init", "Settings::OnCreated"}));
}

TEST(Startup, BootMakesThePersistentRoutineHandlerAfterTheFirstScene) {
  eng::testing::TestWorld world;
  // Starts as true so that a scene callback that never ran would fail the check for false below.
  bool handlerDuringScene = true;
  world.RegisterScene("Boot", [&handlerDuringScene](eng::SceneBuilder&) {
    handlerDuringScene = vexa::RoutineHandler::Initialized();
  });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  EXPECT_FALSE(handlerDuringScene);
  // Asserted rather than expected, because the next line goes through the instance.
  ASSERT_TRUE(vexa::RoutineHandler::Initialized());
  EXPECT_TRUE(vexa::RoutineHandler::Instance()->sceneObject()->IsPersistent());
}

TEST(Startup, BootRunsGameManagerInitAfterTheFirstScene) {
  eng::testing::TestWorld world;
  vexa::GameManager::ResetForTests();
  // Neither 0 nor 1, so a callback that never ran cannot pass for either state.
  float duringScene = -1.f;
  world.RegisterScene(
      "Boot", [&duringScene](eng::SceneBuilder&) { duringScene = vexa::GameManager::pausedTimeScale; });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  // 0 while the scene is built and 1 after the boot shows that the value changed after the scene's
  // callback, not before it.
  EXPECT_EQ(duringScene, 0.f);
  EXPECT_EQ(vexa::GameManager::pausedTimeScale, 1.f);
  vexa::GameManager::ResetForTests();
}

TEST(Startup, BootInstallsTheVibrationEngineOnceBeforeTheFirstScene) {
  eng::testing::TestWorld world;
  // Both the manager and the engine keep static state, so both are reset here and again at the
  // end; otherwise an earlier boot in the same process could satisfy the checks.
  game::VibrationManager::ResetForTests();
  game::VibrationEngine::Vibration::ResetForTests();
  bool engineDuringScene = false;
  world.RegisterScene("Boot", [&engineDuringScene](eng::SceneBuilder&) {
    engineDuringScene = game::VibrationManager::engine != nullptr;
  });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  // Two more frames give a repeated initialisation the chance to show up in the call log.
  world.Frames(2);
  EXPECT_TRUE(engineDuringScene);
  EXPECT_TRUE(game::VibrationEngine::Vibration::isInitialized);
  // Counts the logged bridge calls that read SDK_INT. A second initialisation that read it again
  // would make this 2.
  int apiLevelReads = 0;
  for (const auto& call : eng::JavaBridge::Of(world.world()).calls())
    apiLevelReads += call.member == "SDK_INT" ? 1 : 0;
  EXPECT_EQ(apiLevelReads, 1);
  game::VibrationManager::ResetForTests();
  game::VibrationEngine::Vibration::ResetForTests();
}

TEST(Startup, BootMakesThePersistentSharedEventSystemFromItsTemplateFile) {
  eng::testing::TestWorld world;
  // The content goes in before the boot, and the test stops here if that fails.
  ASSERT_TRUE(duze::InstallContent(world.world()));
  world.RegisterScene("Boot", [](eng::SceneBuilder& s) { s.Object("Start"); });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  ASSERT_TRUE(vexa::SharedEventSystem::Initialized());
  auto shared = vexa::SharedEventSystem::Instance();
  EXPECT_TRUE(shared->sceneObject()->IsPersistent());
  EXPECT_TRUE(shared->GetComponent<vexa::SharedInputModule>());
  world.Frame();
  // Compares addresses, so another event system that had become current would fail even if it
  // looked the same.
  EXPECT_EQ(eng::EventSystem::current(), shared->current.get());
}

TEST(Startup, TheByteSerializerKnowsTheEngineValueTypesBeforeTheFirstScene) {
  eng::testing::TestWorld world;
  bool vectorsDuringScene = false;
  world.RegisterScene("Boot", [&vectorsDuringScene](eng::SceneBuilder&) {
    vectorsDuringScene = vexa::ByteSerializer::CanSerialize(eng::meta::TypeOf<eng::Vector3>());
  });
  vexa::StartupTable table;
  duze::BuildStartupTable(table);
  duze::InstallStartup(world.world(), table);
  world->Boot("Boot");
  EXPECT_TRUE(vectorsDuringScene);
  // The invoker has to refer to this very table, not to a copy with equal entries.
  EXPECT_EQ(game::RTInvoker::table, &table);
}
