/*
 * Registers assets under addresses and labels, then loads them through handles that finish in a
 * scripted frame or when something waits on them. The tests follow a handle through its states:
 * pending, succeeded, failed, and no longer valid after a release or a scripted invalid finish.
 * They also check that results reach callers equally by polling, completion handler, blocking wait
 * and task. Bundles and sprite atlas requests are covered at the end, the latter answered by a
 * listener that loads from the same catalog. A script must be in place before the load it applies
 * to.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/services/AssetBundle.h"
#include "engine/services/AssetCatalog.h"
#include "engine/services/SpriteAtlas.h"
#include "engine/services/SpriteAtlasRequests.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace eng;

class Settings : public DataAsset {
 public:
  int speed = 0;
};
class Other : public DataAsset {};

class AssetCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // All three addresses carry "preload", and two of them hold Settings, so a load by label can
    // be narrowed by type. The initialiser sets the speed to 7 here and nowhere else, which tells
    // this asset from a default one with 0.
    catalog.Register<Settings>("game.Settings", {"preload"}, [](Settings& s) { s.speed = 7; });
    catalog.Register<Other>("game.Other", {"preload"});
    catalog.Register<Settings>("game.MoreSettings", {"preload", "extra"});
  }

  eng::testing::TestWorld world;
  AssetCatalog& catalog = AssetCatalog::Of(world.world());
};

TEST_F(AssetCatalogTest, LoadFinishesInTheScriptedFrame) {
  auto handle = catalog.LoadAssetAsync<Settings>("game.Settings");
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.isDone());
  EXPECT_FALSE(handle.Result());
  int completions = 0;
  // Added while the load is pending, so it has to wait for the frame; the count of 1 shows that it
  // ran once.
  handle.AddCompleted([&](const CatalogHandle<Ref<Settings>>& h) {
    ++completions;
    EXPECT_EQ(h.status(), CatalogStatus::Succeeded);
  });
  world.Frame();
  EXPECT_TRUE(handle.isDone());
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(handle.Result());
  EXPECT_EQ(handle.Result()->speed, 7);
  EXPECT_EQ(handle.Result()->name(), "game.Settings");
  // The same asset for a second load; a handler added late runs at once.
  auto again = catalog.LoadAssetAsync<Settings>("game.Settings");
  again.WaitForCompletion();
  // Both handles give the identical object, not an equal copy, so a change made through one would
  // show through the other.
  EXPECT_EQ(again.Result(), handle.Result());
  again.AddCompleted([&](const auto&) { ++completions; });
  EXPECT_EQ(completions, 2);
}

TEST_F(AssetCatalogTest, FailuresYieldNoneWithAnError) {
  struct Case {
    const char* address;
    bool script;
    const char* errorFragment;
  };
  const Case cases[] = {
      {"game.Settings", true, "offline"},
      {"game.Missing", false, "game.Missing"},
      {"game.Other", false, "not of the requested type"},
  };
  // Touches the first case alone. The second address was never registered, and the third exists
  // but holds Other, so both fail without a script.
  catalog.Script("game.Settings", CatalogOutcome::Fail(2, "offline"));
  for (const Case& c : cases) {
    auto handle = catalog.LoadAssetAsync<Settings>(c.address);
    // Two frames cover the slowest case, the scripted failure after 2.
    world.Frames(2);
    ASSERT_TRUE(handle.isDone()) << c.address;
    EXPECT_EQ(handle.status(), CatalogStatus::Failed);
    EXPECT_FALSE(handle.Result());
    EXPECT_TRUE(handle.IsValid());
    ASSERT_TRUE(handle.OperationException());
    try {
      // The stored exception can be read by rethrowing it. A type not derived from Exception would
      // escape this handler and fail the test.
      std::rethrow_exception(handle.OperationException());
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.errorFragment), std::string::npos) << e.Message();
    }
  }
}

TEST_F(AssetCatalogTest, BlockingWaitUsesTheScriptAndRaisesForNever) {
  catalog.Script("game.Settings", CatalogOutcome::Succeed(50));
  auto slow = catalog.LoadAssetAsync<Settings>("game.Settings");
  // The wait completes the load itself: the test runs none of the 50 scripted frames, yet the
  // result is there and nothing remains pending.
  EXPECT_EQ(slow.WaitForCompletion()->speed, 7);
  EXPECT_TRUE(slow.isDone());
  EXPECT_EQ(catalog.pendingCount(), 0u);

  catalog.Script("game.Other", CatalogOutcome::Fail(5, "gone"));
  auto failing = catalog.LoadAssetAsync<Other>("game.Other");
  // A scripted failure makes the wait return none instead of throwing, so the caller has to look
  // at the result or the status.
  EXPECT_FALSE(failing.WaitForCompletion());
  EXPECT_EQ(failing.status(), CatalogStatus::Failed);

  catalog.Script("game.MoreSettings", CatalogOutcome::Never());
  auto never = catalog.LoadAssetAsync<Settings>("game.MoreSettings");
  // Waiting for an answer that can't come throws instead of hanging. The load stays unfinished
  // afterwards, however many of the ten frames go by.
  EXPECT_THROW(never.WaitForCompletion(), TimeoutError);
  world.Frames(10);
  EXPECT_FALSE(never.isDone());
}

TEST_F(AssetCatalogTest, TaskCompletesWithResultAlsoOnFailure) {
  auto ok = catalog.LoadAssetAsync<Settings>("game.Settings");
  auto okTask = ok.Task();
  catalog.Script("game.Other", CatalogOutcome::Fail(1, "x"));
  auto bad = catalog.LoadAssetAsync<Other>("game.Other");
  auto badTask = bad.Task();
  EXPECT_FALSE(okTask.IsCompleted());
  world.Frame();
  ASSERT_TRUE(okTask.IsCompletedSuccessfully());
  EXPECT_EQ(okTask.GetResult()->speed, 7);
  // The task of a failed load also completes successfully, with an empty result. Code that awaits
  // it sees no exception and must test the result for none.
  ASSERT_TRUE(badTask.IsCompletedSuccessfully());
  EXPECT_FALSE(badTask.GetResult());
}

TEST_F(AssetCatalogTest, InvalidHandleAfterScriptedFinishOrRelease) {
  // With 0 frames the load is already over when the call returns, and the handle is done and
  // invalid at the same time.
  catalog.Script("game.Settings", CatalogOutcome::Fail(0, "broken", /*invalidHandle=*/true));
  auto handle = catalog.LoadAssetAsync<Settings>("game.Settings");
  EXPECT_TRUE(handle.isDone());
  EXPECT_FALSE(handle.IsValid());

  auto other = catalog.LoadAssetAsync<Other>("game.Other");
  // The untyped handle refers to the same operation, so releasing it invalidates the typed one
  // too.
  CatalogHandle<> untyped = other;
  untyped.Release();
  EXPECT_FALSE(other.IsValid());
  EXPECT_FALSE(CatalogHandle<>().IsValid());
}

TEST_F(AssetCatalogTest, LoadByLabelCallsBackPerAssetInRegistrationOrder) {
  std::vector<std::string> seen;
  auto handle =
      catalog.LoadAssetsAsync<DataAsset>("preload", [&](Ref<DataAsset> a) { seen.push_back(a->name()); });
  bool handlerSawAll = false;
  // Compares against the full count when it runs, which proves that the per-asset callbacks all
  // come before the completion handler.
  handle.AddCompleted([&](const auto&) { handlerSawAll = seen.size() == 3; });
  world.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"game.Settings", "game.Other", "game.MoreSettings"}));
  EXPECT_TRUE(handlerSawAll);
  EXPECT_EQ(handle.Result().size(), 3u);

  // Of the three labelled assets the one of type Other is left out, giving 2. A null callback is
  // allowed. By contrast, a label that matches nothing makes the load fail instead of giving an
  // empty success.
  auto typed = catalog.LoadAssetsAsync<Settings>("preload", nullptr);
  typed.WaitForCompletion();
  EXPECT_EQ(typed.Result().size(), 2u);

  auto none = catalog.LoadAssetsAsync<Settings>("nothing", nullptr);
  none.WaitForCompletion();
  EXPECT_EQ(none.status(), CatalogStatus::Failed);
  EXPECT_EQ(catalog.loads(), (std::vector<std::string>{"preload", "preload", "nothing"}));
}

TEST_F(AssetCatalogTest, AssetBundleFindsByNameAndType) {
  Ref<Settings> s = world->CreateDataAsset<Settings>();
  s->SetName("Settings");
  Ref<Other> o = world->CreateDataAsset<Other>();
  o->SetName("Other");
  AssetBundle bundle("content");
  bundle.Add(s);
  bundle.Add(o);
  EXPECT_EQ(bundle.LoadAsset<Settings>("Settings"), s);
  // An asset named "Other" is in the bundle, but of another type, so the lookup gives none just as
  // for a missing name.
  EXPECT_FALSE(bundle.LoadAsset<Settings>("Other"));
  EXPECT_FALSE(bundle.LoadAsset<Settings>("Missing"));
  EXPECT_EQ(bundle.GetAllAssetNames(), (std::vector<std::string>{"Settings", "Other"}));
}

TEST_F(AssetCatalogTest, AtlasRequestsReachTheListener) {
  auto& requests = SpriteAtlasRequests::Of(world.world());
  // Nobody listens yet, so the request is recorded and a warning names the tag.
  requests.Request("Icons", [](Ref<SpriteAtlas>) {});
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "Icons"));

  catalog.Register<SpriteAtlas>("Icons.spriteatlas", {}, [](SpriteAtlas& a) { a.SetTag("Icons"); });
  requests.atlasRequested.Add([&](const std::string& tag, SpriteAtlasRequests::Deliver deliver) {
    // Waiting here delivers the atlas before Request returns, which is why `got` can be checked
    // without running a frame. The tag "Icons" becomes the address "Icons.spriteatlas".
    deliver(catalog.LoadAssetAsync<SpriteAtlas>(tag + ".spriteatlas").WaitForCompletion());
  });
  Ref<SpriteAtlas> got;
  requests.Request("Icons", [&](Ref<SpriteAtlas> a) { got = a; });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->tag(), "Icons");
  EXPECT_EQ(requests.requested(), (std::vector<std::string>{"Icons", "Icons"}));
}

}  // namespace
