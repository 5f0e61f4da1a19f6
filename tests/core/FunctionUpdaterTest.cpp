/*
 * Checks updaters that run a function once per frame, each through its own scene object, until the
 * function answers true or something stops them. The list of updaters and the anchor object are
 * static and shared by all tests, so the fixture resets them before and after each one. Updaters
 * are stopped by name, through the handle, or by the loss of their scene object, and the tests
 * compare call counts with the list to show which of these also unlist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FunctionUpdater.h"
#include "engine/testing/TestWorld.h"

using vexa::FunctionUpdater;

namespace {

class FunctionUpdaterTest : public ::testing::Test {
 protected:
  FunctionUpdaterTest() { FunctionUpdater::ResetForTests(); }
  // Runs before the world member is destroyed, so the static state is cleared while the world
  // still exists.
  ~FunctionUpdaterTest() override { FunctionUpdater::ResetForTests(); }

  // An updater that counts its calls under `name`.
  std::shared_ptr<FunctionUpdater> Counting(const std::string& name, int& counter) {
    // The function returns nothing, so it can never answer that it is done; such an updater runs
    // until it is stopped.
    return FunctionUpdater::Create([&counter] { ++counter; }, name);
  }

  eng::testing::TestWorld world;
};

}  // namespace

TEST_F(FunctionUpdaterTest, FunctionRunsEveryFrameUntilItAnswersDone) {
  int calls = 0;
  // Answers true on the third call. The two remaining frames of the five show that the function is
  // not called again.
  auto updater = FunctionUpdater::Create([&] { return ++calls == 3; }, "fade");
  ASSERT_TRUE(updater->sceneObject);
  EXPECT_EQ(updater->sceneObject->name(), "FunctionUpdater Object fade");
  EXPECT_TRUE(world->Find("FunctionUpdater_Global"));
  EXPECT_EQ(FunctionUpdater::updaterList.size(), 1u);
  world.Frames(5);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(updater->sceneObject);
  EXPECT_TRUE(FunctionUpdater::updaterList.empty());
}

TEST_F(FunctionUpdaterTest, StopAllStopsEveryUpdaterOfThatNameAlsoAdjacentOnes) {
  int a = 0, b = 0, other = 0, c = 0;
  // The first two entries are neighbours: a loop that removes one and then steps on would skip the
  // second. The different name between them and the last shows that the search goes on past it.
  Counting("blink", a);
  Counting("blink", b);
  Counting("other", other);
  Counting("blink", c);
  world.Frame();
  FunctionUpdater::StopAllUpdatersWithName("blink");
  world.Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(other, 3);
  ASSERT_EQ(FunctionUpdater::updaterList.size(), 1u);
  EXPECT_EQ(FunctionUpdater::updaterList[0]->functionName, "other");
}

TEST_F(FunctionUpdaterTest, StopByNameStopsOnlyTheFirstAndCreateCanStopTheOthers) {
  int first = 0, second = 0, third = 0;
  Counting("x", first);
  Counting("x", second);
  FunctionUpdater::StopUpdaterWithName("x");
  world.Frame();
  // Zero calls: Create does not run the function itself, and the stop came before the first frame.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The older updaters of that name are stopped before the new one is listed, so the new one
  // survives. Its function answers false and therefore keeps running.
  FunctionUpdater::Create([&] { return ++third < 0; }, "x", true, /*stopAllWithSameName=*/true);
  world.Frame();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(FunctionUpdater::updaterList.size(), 1u);
}

TEST_F(FunctionUpdaterTest, PausedUpdaterKeepsItsObjectAndIsSkippedUntilResumed) {
  int calls = 0;
  auto updater = Counting("p", calls);
  updater->Pause();
  world.Frames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(updater->sceneObject);
  updater->Resume();
  world.Frames(2);
  EXPECT_EQ(calls, 2);

  int inactive = 0;
  // Created inactive, it is not called until something resumes it.
  FunctionUpdater::Create([&] { return ++inactive < 0; }, "q", /*active=*/false);
  world.Frame();
  EXPECT_EQ(inactive, 0);
}

TEST_F(FunctionUpdaterTest, DestroyUpdaterStopsItAtOnceAndRemoveOnlyUnlists) {
  int destroyed = 0, removed = 0;
  auto gone = Counting("a", destroyed);
  auto unlisted = Counting("b", removed);
  FunctionUpdater::DestroyUpdater(gone);
  FunctionUpdater::RemoveUpdater(unlisted);
  // A null updater is accepted and changes nothing.
  FunctionUpdater::DestroyUpdater(nullptr);
  world.Frames(2);
  EXPECT_EQ(destroyed, 0);  // its object goes at the end of the frame, calling nothing more
  EXPECT_FALSE(gone->sceneObject);
  EXPECT_EQ(removed, 2);  // still runs: only the list forgot it
  EXPECT_TRUE(FunctionUpdater::updaterList.empty());
}

TEST_F(FunctionUpdaterTest, DestroyedObjectStopsTheCallsButLeavesTheUpdaterListed) {
  int calls = 0;
  auto updater = Counting("d", calls);
  eng::Object::DestroyImmediate(updater->sceneObject.get());
  world.Frames(2);
  EXPECT_EQ(calls, 0);
  // Destroying the object directly bypasses the list, unlike DestroyUpdater, so the entry stays
  // behind.
  EXPECT_EQ(FunctionUpdater::updaterList.size(), 1u);
}

TEST_F(FunctionUpdaterTest, SceneChangeLosesTheAnchorAndTheNextCallStartsAFreshList) {
  int calls = 0;
  Counting("old", calls);
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  world->LoadScene("Next");
  // The scene change takes effect during this frame, and the anchor goes with the old scene.
  world.Frame();
  EXPECT_FALSE(FunctionUpdater::initSceneObject);
  EXPECT_EQ(FunctionUpdater::updaterList.size(), 1u);  // forgotten only at the next call
  FunctionUpdater::InitIfNeeded();
  EXPECT_TRUE(FunctionUpdater::initSceneObject);
  EXPECT_TRUE(FunctionUpdater::updaterList.empty());
  world.Frame();
  // The old updater may run once in the frame of the scene change, but not after its scene is
  // gone.
  EXPECT_LE(calls, 1);
}
