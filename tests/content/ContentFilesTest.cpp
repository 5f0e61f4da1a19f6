// Every scene and template file the game ships loads in a fresh test world.
#include <gtest/gtest.h>

#include "app/Content.h"
#include "content/GameContent.h"
#include "engine/content/SceneFiles.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/Logo.h"
#include "tests/game/GameFixture.h"

namespace {

// Checks the files without opening a scene; CheckAll returns its findings as texts, so one run can
// report several broken files.
TEST(ContentFiles, EverySceneAndTemplateFileLoads) {
  eng::testing::TestWorld world;
  // Content has to be installed into each new world before its scenes or templates can be used.
  ASSERT_TRUE(duze::InstallContent(world.world())) << ::testing::PrintToString(world.log().AllTexts());
  const std::vector<std::string> errors = eng::SceneFiles::Of(world.world()).CheckAll();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST(ContentFiles, EveryBuildListSceneBuilds) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  const eng::SceneRegistry& scenes = world->scenes();
  // Guards the loop below, which would pass without checking anything if the registry were empty.
  ASSERT_GT(scenes.count(), 0);
  for (int i = 0; i < scenes.count(); ++i) {
    SCOPED_TRACE(scenes.NameAt(i));
    world->LoadScene(i);
    world.Frames(2);
    EXPECT_TRUE(world->GetSceneByBuildIndex(i).isLoaded());
    // The log is not cleared between scenes, so one error also fails each scene after it. The
    // first failing scene name in the trace is the one to look at.
    EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception), 0u)
        << ::testing::PrintToString(world.log().AllTexts());
  }
  game::testing::ResetGameStatics();  // the levels started the saved progress in this world
}

}  // namespace

namespace {

TEST(ContentFiles, TheBuildListStartsWithTheLogoSceneAndHoldsEverySceneTheBootOpens) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  const eng::SceneRegistry& scenes = world->scenes();
  EXPECT_EQ(scenes.NameAt(0), "Logo");
  std::vector<std::string> needed{"Loading", "Intro", "galaxy", "Tutorial_0"};
  // The shipped levels are added from the game's own list, so a level added there must also enter
  // the build list.
  for (const std::string& level : game::ShippedLevels()) needed.push_back(level);
  for (const std::string& name : needed) EXPECT_TRUE(scenes.Contains(name)) << name;
}

TEST(ContentFiles, TheStandInScenesHoldOneMarkerNamedAfterThem) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  for (const char* name : {"Intro", "galaxy"}) {
    SCOPED_TRACE(name);
    world->LoadScene(name);
    world.Frame();
    const std::vector<eng::Ref<eng::SceneObject>> roots = world->GetSceneByName(name).GetRootObjects();
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots.front()->name(), name);
  }
}

TEST(ContentFiles, TheLogoSceneWiresTheLogoToItsImageAndLoadingGroup) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  world->LoadScene("Logo");
  world.Frame();
  const eng::Ref<game::Logo> logo = world->FindObjectOfType<game::Logo>();
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->FadeDuration, 1.f);
  EXPECT_EQ(logo->WaitDuration, 2.f);
  ASSERT_TRUE(logo->LogoImage);
  // The image must sit on the same scene object as the logo component, not on a child.
  EXPECT_EQ(logo->LogoImage->sceneObject(), logo->sceneObject());
  ASSERT_TRUE(logo->LoadingGroup);
  // One frame in, the loading group must still be fully transparent.
  EXPECT_EQ(logo->LoadingGroup->alpha(), 0.f);
  EXPECT_TRUE(logo->imageBootLogo);
  // The transform is reached through its base type, so the cast shows whether the object was built
  // as a UI element.
  EXPECT_NE(dynamic_cast<eng::RectTransform*>(logo->sceneObject()->transform()), nullptr);
}

}  // namespace
