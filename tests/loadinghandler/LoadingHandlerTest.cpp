// The scene-change cycle: notification order, the frame cost of each stage, the loading
// screen's and the preloads' reports, refusals and what holds a cycle.
#include <gmock/gmock.h>

#include "engine/platform/GC.h"
#include "tests/loadinghandler/LoadingFixture.h"

namespace loadtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using vexa::GameManager;
using vexa::LoadingHandler;

// With no loading screen and nothing to preload every stage costs its least: the loading
// scene's load and one more frame (2), its activation (1), its preload (1), the preload
// singletons (1), the target's load and one more frame (2), the target's preload (1).
TEST_F(LoadingTest, CycleNotifiesInOrderAndEachStageCostsItsFrames) {
  // Stamps are relative to this frame because the fixture has already run one of its own.
  const int f = eng::Time::frameCount();
  GameManager::LoadLevel("Level");
  EXPECT_TRUE(LoadingHandler::IsLoading());
  // The stage costs add up to the offsets: 2 + 1 = 3 for the loading scene's activation, + 1 = 4
  // for the clean-up, + 1 = 5 for the singletons, + 2 = 7 for the target's load, + 1 = 8 for its
  // preload and activation.
  const std::vector<std::string> expected = {At("activated Loading", f, 3), At("unloaded Start", f, 3),
                                             At("between", f, 4),           At("activated Level", f, 8),
                                             At("loaded Level", f, 8),      At("unloaded Loading", f, 8)};

  world.Frames(3);
  // The previous scene's unload is reported when requested, before the scene has gone.
  EXPECT_THAT(Journal(), ElementsAre(expected[0], expected[1]));
  EXPECT_TRUE(world->GetSceneByName("Start").isLoaded());
  world.Frames(5);
  EXPECT_THAT(Journal(), ElementsAreArray(expected));
  EXPECT_FALSE(LoadingHandler::IsLoading()) << "finishing runs in the step of the target's activation";
  EXPECT_EQ(world->GetActiveScene().name(), "Level");
  // The unload of Loading was only requested at f+8, so the scene list is right one frame later.
  world.Frame();
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
  EXPECT_FALSE(LoadingHandler::Interface);
  // The clean-up between the scenes runs once per cycle, with one unload of unused assets and one
  // collection.
  EXPECT_EQ(world->platform().resources().unloadUnusedCount(), 1);
  EXPECT_EQ(eng::GC::collectCount(), 1);
  EXPECT_EQ(world.log().Count(eng::LogType::Warning), 0u);
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 0u);
}

TEST_F(LoadingTest, SlowerScenesShiftTheCycleByTheirExtraFrames) {
  struct Case {
    int loadingFrames;
    int levelFrames;
    int betweenAt;  // frames after the start
    int doneAt;
  };
  // The clean-up comes at 3 + loadingFrames and the end at 6 + loadingFrames + levelFrames. For 2
  // and 3 that is 5 and 11. A slow target does not delay the clean-up, which is over before its
  // load begins.
  for (const Case& c : {Case{1, 1, 4, 8}, Case{3, 1, 6, 10}, Case{1, 4, 4, 11}, Case{2, 3, 5, 11}}) {
    SCOPED_TRACE(std::to_string(c.loadingFrames) + "/" + std::to_string(c.levelFrames));
    // The checks below look at the last entry and at an exact stamp, so earlier rounds must not be
    // in the journal.
    Journal().clear();
    world->SetAsyncLoadFrames("Loading", c.loadingFrames);
    world->SetAsyncLoadFrames("Level", c.levelFrames);
    const int f = eng::Time::frameCount();
    GameManager::LoadLevel("Level");
    ASSERT_TRUE(FinishCycle());
    EXPECT_THAT(Journal(), ::testing::Contains(At("between", f, c.betweenAt)));
    EXPECT_EQ(Journal().back(), At("unloaded Loading", f, c.doneAt));
  }
}

TEST_F(LoadingTest, LoadingScreenPreloadsAndPreloadSingletonReportTheirProgress) {
  // The scene builder reads this flag when Loading is built, so setting it after the fixture's
  // constructor still works.
  withGui = true;
  world->SetAsyncLoadFrames("Level", 2);
  levelExtras = [](eng::SceneBuilder& s) {
    s.Object("Fast").Add<ScriptedPreload>();
    // This preload sits on an inactive object and keeps its completion back, so it tests both the
    // search and the wait.
    s.Object("Slow").Active(false).Add<ScriptedPreload>()->immediate = false;
  };
  LevelTable::deferred = true;
  LoadingHandler::SetIPreloadSingletons({{LevelTable::Instance()}});
  EXPECT_TRUE(LoadingHandler::s_TriedLoadIPreloadSingletons);

  const int f = eng::Time::frameCount();
  GameManager::LoadLevel("Level");
  // The loading screen's own start costs a frame, so the singleton's preload begins at f+5 and not
  // f+4.
  world.Frames(6);
  ASSERT_TRUE(LevelTable::pending) << "the preload singleton holds the cycle";
  world.Frames(3);
  // Four frames later the journal has not moved: the cycle waits for the singleton's completion
  // and nothing else goes on meanwhile.
  EXPECT_EQ(Journal().back(), At("table preload", f, 5));
  // Called between frames, at f+9, so the cycle sees it at f+10.
  LevelTable::pending();
  // Runs to f+14, one frame after the target's preloads were started at f+13.
  world.Frames(5);
  ASSERT_EQ(ScriptedPreload::pending.size(), 1u) << "the inactive preload is found and started too";
  EXPECT_TRUE(LoadingHandler::IsLoading());
  // Completes at f+14 and reports there. With two preloads in the scene each share is 1 / 2 = 0.5.
  ScriptedPreload::pending.front()();
  ASSERT_TRUE(FinishCycle());

  const int g = f + 10;  // the frame the preload singleton's completion is seen
  // The loading screen's finish routine takes a frame too, so Loading is unloaded at g+6, one
  // frame after the target's activation.
  EXPECT_THAT(Journal(), ElementsAreArray({
                             At("gui init", f, 2),
                             At("activated Loading", f, 4),
                             At("unloaded Start", f, 4),
                             At("between", f, 5),
                             At("progress 0 loading", f, 5),
                             At("table preload", f, 5),
                             // the target's load over two frames, then one more frame
                             At("progress 0 Loading", g, 0),
                             At("progress 0.5 Loading", g, 1),
                             At("progress 1 Loading", g, 2),
                             // each preload reports its share, not the running total
                             At("preload Fast", g, 3),
                             At("progress 0.5 Loading", g, 3),
                             At("preload Slow", g, 3),
                             At("progress 0.5 Loading", g, 4),
                             At("activated Level", g, 5),
                             At("loaded Level", g, 5),
                             At("gui finish", g, 5),
                             At("unloaded Loading", g, 6),
                         }));
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
}

TEST_F(LoadingTest, LoaderInThePreloadSingletonListCompletesAtOnceAndLoadingSceneIsPreloadedSilently) {
  withGui = true;
  // The loader's own preload completes inside the call: the preload singletons cost no frame.
  LoadingHandler::SetIPreloadSingletons({{LevelTable::Instance(), nullptr}});
  const int f = eng::Time::frameCount();
  GameManager::LoadLevel("Level");
  ASSERT_TRUE(FinishCycle());
  // Both entries carry the same frame: the target's load starts in the very step that started the
  // singleton's preload. A singleton that had to be waited for would push them apart.
  EXPECT_THAT(Journal(),
              ::testing::IsSupersetOf({At("table preload", f, 5), At("progress 0 Loading", f, 5)}));
}

TEST_F(LoadingTest, SecondLoadWhileOneRunsIsRefusedOnceAndChangesNothing) {
  const int f = eng::Time::frameCount();
  GameManager::LoadLevel("Level");
  // At f+2 the loading scene is not active yet, so the refusal is tested early in the cycle.
  world.Frames(2);
  // Started directly on the handler, one by name and one by index, so both entry points have to
  // refuse by themselves.
  Start(LoadingHandler::LoadingRoutine("Hud"));
  Start(LoadingHandler::LoadingRoutine(3));
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 2u);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "You already heave a scene loading."));
  ASSERT_TRUE(FinishCycle());
  // The same f+8 as an undisturbed cycle: the refused loads cost it no frame.
  EXPECT_EQ(Journal().back(), At("unloaded Loading", f, 8));
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
  // Still two errors after the cycle ended, so a refused load is dropped and not tried again
  // later.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 2u);
}

TEST_F(LoadingTest, ReloadingTheActiveSceneFindsTheNewCopy) {
  GameManager::LoadLevel("Level");
  ASSERT_TRUE(FinishCycle());
  // Kept for comparison: the new copy has the same name, so only the scene value tells them apart.
  const eng::Scene first = world->GetActiveScene();
  eng::Ref<eng::SceneObject> firstRoot = world->Find("LevelRoot");
  ASSERT_TRUE(firstRoot);
  // Without this, front() would show the first load and not the reload.
  Journal().clear();
  GameManager::ReloadLevel();
  ASSERT_TRUE(FinishCycle());
  const eng::Scene second = world->GetActiveScene();
  EXPECT_EQ(second.name(), "Level");
  EXPECT_FALSE(second == first);
  EXPECT_TRUE(second.isLoaded());
  EXPECT_EQ(world->GetSceneByName("Level"), second);
  EXPECT_FALSE(firstRoot);
  EXPECT_TRUE(world->Find("LevelRoot"));
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
  // Finding the text at position 0 is a prefix test, which leaves the frame stamp out of the
  // comparison.
  EXPECT_EQ(Journal().front().rfind("activated Loading", 0), 0u);
  EXPECT_EQ(Journal()[1].rfind("unloaded Level", 0), 0u);
}

TEST_F(LoadingTest, RefusedTargetsEndBeforeAnythingChanges) {
  struct Case {
    const char* what;
    // A function that makes the routine, not the routine itself, so that a case's SetScenes call
    // runs only when its turn comes.
    std::function<eng::Routine()> routine;
    const char* error;
  };
  // The order matters. The case without Scenes has to come before the one that sets them, because
  // that setting lasts for the rest of the test.
  const Case cases[] = {
      {"unknown name", [] { return LoadingHandler::LoadingRoutine("Nowhere"); }, "Scene 'Nowhere'"},
      {"unknown index", [] { return LoadingHandler::LoadingRoutine(9); }, "build index 9"},
      {"one unknown of several",
       [] {
         // One unknown name refuses the whole list, so Level is not loaded either.
         return LoadingHandler::LoadingRoutine(std::vector<std::string>{"Level", "Nowhere"});
       },
       "Scene 'Nowhere'"},
      {"no names", [] { return LoadingHandler::LoadingRoutine(std::vector<std::string>{}); }, "No scene"},
      {"indices without Scenes", [] { return LoadingHandler::LoadingRoutine(std::vector<int>{2}); },
       "no name for build index 2"},
      {"indices beyond Scenes",
       [] {
         // Two names cover the indices 0 and 1, so index 2 has none although a scene with that
         // build index exists.
         LoadingHandler::SetScenes(std::vector<std::string>{"Start", "Loading"});
         return LoadingHandler::LoadingRoutine(std::vector<int>{1, 2});
       },
       "no name for build index 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.log().Clear();
    Start(c.routine());
    // Checked before a frame has run: the refusal happens in the routine's first step, inside the
    // start call.
    EXPECT_FALSE(LoadingHandler::IsLoading());
    EXPECT_TRUE(world.log().Contains(eng::LogType::Error, c.error));
    // A real cycle would have written its first entries at the third frame, so four silent frames
    // show that nothing was begun.
    world.Frames(4);
    EXPECT_TRUE(Journal().empty());
    EXPECT_THAT(LoadedScenes(), ElementsAre("Start"));
    EXPECT_EQ(world->GetActiveScene().name(), "Start");
  }
  // The next good load runs as usual.
  GameManager::LoadLevel("Level");
  ASSERT_TRUE(FinishCycle());
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
}

TEST(LoadingHandlerAlone, WithoutALoadingSceneNothingIsLoaded) {
  // A bare world instead of the fixture, because the fixture registers a scene named Loading and
  // this test needs it absent.
  eng::testing::TestWorld world;
  vexa::LoadingHandler::ResetForTests();
  world.RegisterScene("Level", [](eng::SceneBuilder& s) { s.Object("LevelRoot"); });
  vexa::RoutineHandler::Initialize();
  vexa::RoutineHandler::Instance()->StartRoutine(vexa::LoadingHandler::LoadingRoutine("Level"));
  EXPECT_FALSE(vexa::LoadingHandler::IsLoading());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "The loading scene 'Loading'"));
}

TEST_F(LoadingTest, SeveralScenesActivateInOrderAndFinishOnce) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"by names",
       [] {
         GameManager::LoadLevel(std::vector<std::string>{"Level", "Hud"});
       }},
      {"by indices",
       [] {
         LoadingHandler::SetScenes(std::vector<std::string>{"Start", "Loading", "Level", "Hud"});
         GameManager::LoadLevel(std::vector<int>{2, 3});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both ways of loading start from the same single scene, which keeps the expected frames
    // equal.
    world->LoadScene("Start");
    world.Frame();
    Journal().clear();
    const int f = eng::Time::frameCount();
    // The second target adds 2 frames of load and 1 of preload, 8 + 3 = 11. Neither scene is
    // activated until both are ready, so the activation entries share one frame.
    c.load();
    EXPECT_TRUE(GameManager::IsMultiple);
    ASSERT_TRUE(FinishCycle());
    // Level: loaded f+5..f+7, preloaded f+7..f+8; Hud: loaded f+8..f+10, preloaded f+10..f+11.
    EXPECT_THAT(Journal(), ElementsAre(At("activated Loading", f, 3), At("unloaded Start", f, 3),
                                       At("between", f, 4), At("activated Level", f, 11),
                                       At("loaded Level", f, 11), At("activated Hud", f, 11),
                                       At("loaded Hud", f, 11), At("unloaded Loading", f, 11)));
    EXPECT_EQ(world->GetActiveScene().name(), "Hud") << "the last in the list";
    EXPECT_THAT(LoadedScenes(), ElementsAre("Level", "Hud"));
  }
  EXPECT_EQ(world.log().Count(eng::LogType::Warning), 0u);
}

TEST_F(LoadingTest, ActivatedScenesPreWarmTheirSingletonsInactiveOnesIncluded) {
  // Filled while the scene is being built, so the test can compare the singleton with the very
  // object the scene holds.
  eng::Ref<LevelDirector> placed;
  levelExtras = [&placed](eng::SceneBuilder& s) {
    placed = s.Object("Director").Active(false).Add<LevelDirector>();
  };
  GameManager::LoadLevel("Level");
  ASSERT_TRUE(FinishCycle());
  ASSERT_TRUE(placed);
  // Pre-warming registers the singleton but leaves its object inactive.
  EXPECT_FALSE(placed->sceneObject()->activeInHierarchy());
  // Asked before Instance() is called here, so it is the cycle that must have set the singleton
  // up.
  ASSERT_TRUE(LevelDirector::Initialized());
  EXPECT_EQ(LevelDirector::Instance(), placed);
  EXPECT_EQ(world->FindObjectsOfType<LevelDirector>(true).size(), 1u) << "no second copy was made";
}

TEST_F(LoadingTest, PreloadThatNeverCompletesHoldsTheCycle) {
  levelExtras = [](eng::SceneBuilder& s) { s.Object("Stuck").Add<ScriptedPreload>()->immediate = false; };
  GameManager::LoadLevel("Level");
  // Sixty frames against the usual eight: the handler has no time limit that would skip the
  // preload within that span.
  EXPECT_FALSE(FinishCycle(60));
  EXPECT_TRUE(LoadingHandler::IsLoading());
  // The previous scene is gone and Level is loaded, but Loading stays until the cycle ends.
  EXPECT_THAT(LoadedScenes(), ElementsAre("Loading", "Level"));
  // The waiting cycle still counts as running, so this load is refused and does not replace it.
  // Level, not Hud, is there at the end.
  GameManager::LoadLevel("Hud");
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "You already heave a scene loading."));
  // The completion, however late, lets the cycle finish.
  ScriptedPreload::pending.front()();
  EXPECT_TRUE(FinishCycle());
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
}

TEST_F(LoadingTest, TargetThatNeverReportsLoadedHoldsTheCycle) {
  // Quit delivered while the target preloads: from then on no scene reports loaded.
  levelExtras = [this](eng::SceneBuilder& s) {
    (void)s;
    // The builder runs during the target's load, after the clean-up, so the quit arrives in the
    // middle of the cycle.
    world->InjectQuit();
  };
  GameManager::LoadLevel("Level");
  EXPECT_FALSE(FinishCycle(60));
  EXPECT_TRUE(LoadingHandler::IsLoading());
  // The clean-up is the last entry. The wait for a loaded target comes before the activation and
  // is never satisfied.
  EXPECT_EQ(Journal().back().rfind("between", 0), 0u) << "the target was never activated";
  EXPECT_FALSE(world->GetSceneByName("Level").isLoaded());
}

TEST_F(LoadingTest, SceneLoadedHandlerPreWarmsReportsAndUnsubscribes) {
  eng::Ref<LevelDirector> placed;
  levelExtras = [&placed](eng::SceneBuilder& s) {
    placed = s.Object("Director").Active(false).Add<LevelDirector>();
  };
  const size_t subscribers = world->sceneLoaded.size();
  // The subscription is kept in the handler's static field, which is where the callback finds it
  // to unsubscribe itself.
  LoadingHandler::sceneLoadedSubscription = world->sceneLoaded.Add(&LoadingHandler::SceneLoaded);
  // A plain additive load outside the cycle, so what follows comes from the subscribed handler
  // alone.
  world->LoadScene("Level", eng::LoadSceneMode::Additive);
  world.Frame();
  ASSERT_TRUE(LevelDirector::Initialized());
  EXPECT_EQ(LevelDirector::Instance(), placed);
  // Only the activation is reported this way; the cycle would add a loaded entry as well.
  EXPECT_THAT(Journal(), ElementsAre("activated Level@" + std::to_string(eng::Time::frameCount())));
  // Back to the count from before, so a later scene load will not call the handler a second time.
  EXPECT_EQ(world->sceneLoaded.size(), subscribers);
  EXPECT_EQ(LoadingHandler::ResolveLoadingString(), "Loading");
}

TEST(PreloadSceneWait, KeepsWaitingUntilEveryPreloadFinishedAndReportsEachShare) {
  vexa::LoadingHandler::PreloadScene wait;
  std::vector<float> reports;
  // The total has to be set before the first completion, since a share is 1 / TotalAssets: 1 / 4 =
  // 0.25.
  wait.TotalAssets = 4;
  wait.Name = "Loading";
  wait.OnProgressChanged = [&reports](float p, const std::string& name) {
    EXPECT_EQ(name, "Loading");
    reports.push_back(p);
  };
  for (int i = 0; i < 4; ++i) {
    // Still waiting before the fourth completion too: three of four finished is not enough.
    EXPECT_TRUE(wait.KeepWaiting());
    wait.OnAsyncCompleted();
  }
  EXPECT_FALSE(wait.KeepWaiting());
  // Four equal shares, not the running total 0.25, 0.5, 0.75, 1. A listener that wants the total
  // has to add them up.
  EXPECT_THAT(reports, ElementsAre(0.25f, 0.25f, 0.25f, 0.25f));
}

}  // namespace
}  // namespace loadtest
