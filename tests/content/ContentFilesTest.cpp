// Every scene and template file the game ships loads in a fresh test world.
#include <gtest/gtest.h>

#include "app/Content.h"
#include "engine/content/SceneFiles.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(ContentFiles, EverySceneAndTemplateFileLoads) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world())) << ::testing::PrintToString(world.log().AllTexts());
  const std::vector<std::string> errors = eng::SceneFiles::Of(world.world()).CheckAll();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST(ContentFiles, EveryBuildListSceneBuilds) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  const eng::SceneRegistry& scenes = world->scenes();
  ASSERT_GT(scenes.count(), 0);
  for (int i = 0; i < scenes.count(); ++i) {
    SCOPED_TRACE(scenes.NameAt(i));
    world->LoadScene(i);
    world.Frames(2);
    EXPECT_TRUE(world->GetSceneByBuildIndex(i).isLoaded());
    EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception), 0u)
        << ::testing::PrintToString(world.log().AllTexts());
  }
}

}  // namespace
