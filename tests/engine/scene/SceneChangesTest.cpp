// Scene changes: look-ups during a reload, unloads taken over by a single load, scenes after
// quit, and the counted clean-up requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/GC.h"
#include "engine/platform/Resources.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Notes whether its scene reads as unloading when it is destroyed.
class UnloadProbe : public Behaviour {
 public:
  static inline std::vector<bool> seen;

 protected:
  void OnDestroyed() override { seen.push_back(IsSceneUnloading()); }
};

class SceneChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Menu", "Level"}) {
      world.RegisterScene(name, [name](SceneBuilder& s) { s.Object(std::string(name) + "Root"); });
    }
    world->LoadScene("Menu");
    world.Frame();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < world->sceneCount(); ++i) names.push_back(world->GetSceneAt(i).name());
    return names;
  }
  size_t LastSceneWarnings() { return world.log().Texts(LogType::Warning).size(); }
  testing::TestWorld world;
};

TEST_F(SceneChanges, LookUpDuringAReloadFindsTheNewCopy) {
  world->LoadScene("Level", LoadSceneMode::Additive);
  world.Frame();
  const Scene old = world->GetSceneByName("Level");
  // Unload X while loading X: both in the same frame.
  ASSERT_TRUE(world->UnloadSceneAsync("Level"));
  EXPECT_EQ(world->GetSceneByName("Level"), old) << "every copy on its way out: the newest of them";
  world->LoadScene("Level", LoadSceneMode::Additive);
  world.Frame();
  EXPECT_THAT(Names(), ElementsAre("Menu", "Level"));
  const Scene fresh = world->GetSceneByName("Level");
  EXPECT_FALSE(fresh == old);
  EXPECT_TRUE(fresh.isLoaded());
  EXPECT_EQ(world->GetSceneByBuildIndex(1), fresh);

  // Two live copies, the older one's unload requested: look-ups and by-name unloads take the
  // one that stays, a repeated unload of the leaving one gets its pending operation.
  world->LoadScene("Level", LoadSceneMode::Additive);
  world.Frame();
  const Scene newest = world->GetSceneByName("Level");
  EXPECT_FALSE(newest == fresh);
  auto leaving = world->UnloadSceneAsync(newest);
  ASSERT_TRUE(leaving);
  EXPECT_EQ(world->GetSceneByName("Level"), fresh);
  EXPECT_EQ(world->GetSceneByBuildIndex(1), fresh);
  EXPECT_EQ(world->UnloadSceneAsync(newest), leaving);
  auto other = world->UnloadSceneAsync("Level");
  ASSERT_TRUE(other);
  EXPECT_NE(other, leaving);
  world.Frame();
  EXPECT_THAT(Names(), ElementsAre("Menu"));
  EXPECT_FALSE(world->GetSceneByName("Level").IsValid());
}

TEST_F(SceneChanges, UnloadsBeforeASingleLoadOfTheFrameAreTakenOver) {
  // Unload every loaded scene, then load the next one as the only scene.
  world->LoadScene("Level", LoadSceneMode::Additive);
  world.Frame();
  EXPECT_TRUE(world->UnloadSceneAsync("Menu"));
  EXPECT_EQ(world->UnloadSceneAsync("Level"), nullptr) << "the last scene is still refused";
  world->LoadScene("Menu");
  world.Frames(2);
  EXPECT_EQ(LastSceneWarnings(), 0u);
  EXPECT_THAT(Names(), ElementsAre("Menu"));
  EXPECT_FALSE(world->Find("LevelRoot"));

  // With no single load after it, the refusal is reported at the next scene pass.
  EXPECT_EQ(world->UnloadSceneAsync("Menu"), nullptr);
  EXPECT_EQ(LastSceneWarnings(), 0u);
  world.Frame();
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "Unloading the last loaded scene 'Menu'"));
  EXPECT_EQ(LastSceneWarnings(), 1u);
  // A single load in a later frame takes nothing over.
  EXPECT_EQ(world->UnloadSceneAsync("Menu"), nullptr);
  world.Frame();
  world->LoadScene("Level");
  world.Frame();
  EXPECT_EQ(LastSceneWarnings(), 2u);
  EXPECT_THAT(Names(), ElementsAre("Level"));
}

TEST_F(SceneChanges, AfterQuitNoSceneIsLoadedAndEveryOneIsUnloading) {
  world.Spawn("Probe").Add<UnloadProbe>();
  auto keeper = world.Spawn("Keeper");
  keeper.Add<UnloadProbe>();
  keeper->KeepAcrossLoads();
  const Scene menu = world->GetActiveScene();
  EXPECT_TRUE(menu.isLoaded());
  EXPECT_FALSE(world->Find("Probe")->IsSceneUnloading());
  world->InjectQuit();
  world.Frame();
  EXPECT_FALSE(menu.isLoaded());
  EXPECT_TRUE(menu.isUnloading());
  EXPECT_FALSE(world->persistentScene().isLoaded());
  EXPECT_TRUE(world->Find("Probe")->IsSceneUnloading());
  EXPECT_TRUE(keeper->IsSceneUnloading());
  UnloadProbe::seen.clear();
  world->DestroyImmediate(world->Find("Probe").get());
  world->DestroyImmediate(keeper.ref().get());
  EXPECT_THAT(UnloadProbe::seen, ElementsAre(true, true));
}

TEST(CleanUpRequests, AreCountedPerWorld) {
  {
    testing::TestWorld world;
    Resources::UnloadUnusedAssets();
    Resources::UnloadUnusedAssets();
    GC::Collect();
    EXPECT_EQ(world->platform().resources().unloadUnusedCount(), 2);
    EXPECT_EQ(GC::collectCount(), 1);
  }
  testing::TestWorld fresh;
  EXPECT_EQ(fresh->platform().resources().unloadUnusedCount(), 0);
  EXPECT_EQ(GC::collectCount(), 0);
}

}  // namespace
}  // namespace eng::test
