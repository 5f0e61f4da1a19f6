// The game manager: the factor table, pause and resume, the lerp, bullet time, frame timers,
// level loads and the between-scenes clean-up.
#include <gmock/gmock.h>

#include "engine/platform/GC.h"
#include "tests/loadinghandler/LoadingFixture.h"

namespace loadtest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;
using vexa::GameManager;

// Binary-exact frame times keep the sums exact.
constexpr float kFrame = 0.25f;

// The manager's state is static and outlives a test, so the fixture resets it on both sides of a
// test and gives the test its own world, with one 0.25 s frame already run.
class GameManagerTest : public ::testing::Test {
 protected:
  // The world member exists before this body runs, so the routine handler starts inside it. The
  // closing frame matters: BulletTime takes its first step inside the call and uses the delta of
  // the frame already run, so without it the first report would not be 0.25.
  GameManagerTest() {
    vexa::CallbackManager::ResetForTests();
    GameManager::ResetForTests();
    vexa::RoutineHandler::Initialize();
    world.Frame(kFrame);
  }
  // This body runs before the world member is destroyed, so the resets still have a live world
  // around them.
  ~GameManagerTest() override {
    GameManager::ResetForTests();
    vexa::CallbackManager::ResetForTests();
  }

  // The time scale after each of n frames.
  std::vector<float> ScalesOver(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      world.Frame(kFrame);
      out.push_back(eng::Time::timeScale());
    }
    return out;
  }
  // Turns the hasValue/value pair into an optional, so a missing factor cannot be mistaken for a
  // number. Callers that dereference the result need a bullet time whose factor is still in the
  // table.
  [[nodiscard]] static std::optional<float> BulletFactor() {
    auto m = GameManager::GetTimeScaleModifier(GameManager::MODIFIER_BULLET_TIME);
    return m.hasValue ? std::optional<float>(m.value) : std::nullopt;
  }

  eng::testing::TestWorld world;
};

TEST_F(GameManagerTest, TimeScaleIsTheProductOfTheTable) {
  EXPECT_EQ(GameManager::CurrentTimeScale(), 1.f);
  GameManager::AddTimeScaleModifier(5, 0.5f);
  GameManager::AddTimeScaleModifier(GameManager::MODIFIER_BULLET_TIME, 0.2f);
  EXPECT_EQ(eng::Time::timeScale(), 0.1f);
  // The conversion divides the current scale by 50: 0.1 / 50 = 0.002.
  EXPECT_FLOAT_EQ(GameManager::ConvertTimeScaleToFixeDeltaTime(), 0.1f / 50.f);
  EXPECT_EQ(eng::Time::timeScale(), 0.1f) << "the conversion sets nothing";
  GameManager::RemoveTimeScaleModifier(GameManager::MODIFIER_BULLET_TIME);
  // Only factor 5 is left in the product, so the scale goes back from 0.1 to 0.5.
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);

  // Change overwrites the factor and does not multiply into it: the result is 0.25, not 0.5 * 0.25
  // = 0.125.
  GameManager::ChangeTimeScaleModifier(5, 0.25f);
  GameManager::RemoveTimeScaleModifier(9);  // absent: removes nothing
  EXPECT_EQ(eng::Time::timeScale(), 0.25f);
  auto present = GameManager::GetTimeScaleModifier(5);
  EXPECT_TRUE(present.hasValue);
  EXPECT_EQ(present.value, 0.25f);
  EXPECT_FALSE(GameManager::GetTimeScaleModifier(9).hasValue);
  // The argument multiplies the table's product on its way to the engine, 0.25 * 2 = 0.5, and is
  // not stored. The engine's scale and CurrentTimeScale can therefore differ.
  GameManager::UpdateTimeScale(2.f);
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
  EXPECT_EQ(GameManager::CurrentTimeScale(), 0.25f);
  // A scale below 1 is slow motion, not a pause.
  EXPECT_FALSE(GameManager::IsPaused());
}

TEST_F(GameManagerTest, PauseOnceResumeAtOnceAndNothingWhenNotPaused) {
  int pauses = 0;
  int resumes = 0;
  GameManager::OnPause += eng::Delegate<void()>([&pauses] { ++pauses; });
  GameManager::OnResume += eng::Delegate<void()>([&resumes] { ++resumes; });
  // Not paused yet, so this must neither raise OnResume nor disturb the pause that follows.
  GameManager::Resume();
  EXPECT_EQ(resumes, 0);

  // A factor of the caller's own shows that pausing works beside the table's other entries: 0.5 *
  // 0 = 0 while paused, and 0.5 again afterwards.
  GameManager::AddTimeScaleModifier(4, 0.5f);
  GameManager::Pause();
  GameManager::Pause();
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(GameManager::IsPaused());
  world.Frame(kFrame);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // The frame lasted 0.25 s, but real time counts as 0 while paused.
  EXPECT_EQ(GameManager::RealUnscaledDeltaTime(), 0.f);

  GameManager::Resume();
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_EQ(eng::Time::timeScale(), 0.5f) << "the caller's factor stays";
  world.Frame(kFrame);
  // The full 0.25 is back, not 0.125: this delta ignores the remaining 0.5 factor.
  EXPECT_EQ(GameManager::RealUnscaledDeltaTime(), kFrame);
}

TEST_F(GameManagerTest, GradualResumeSpeedsUpOverRealTimeAndIgnoresPause) {
  int pauses = 0;
  int resumes = 0;
  GameManager::OnPause += eng::Delegate<void()>([&pauses] { ++pauses; });
  GameManager::OnResume += eng::Delegate<void()>([&resumes] { ++resumes; });
  GameManager::Pause();
  world.Frame(kFrame);
  // The ramp has to run on real time. The scale is 0 when it starts, so scaled time would never
  // advance it.
  GameManager::Resume(1.f);
  EXPECT_EQ(resumes, 1) << "raised at once";
  EXPECT_TRUE(GameManager::IsPaused());
  world.Frame(kFrame);
  // One frame is a quarter of the 1 s resume, so the pause factor has climbed from 0 to 0.25.
  EXPECT_EQ(eng::Time::timeScale(), 0.25f);
  GameManager::Pause();  // resuming: ignored, the resume completes
  EXPECT_EQ(pauses, 1);
  EXPECT_THAT(ScalesOver(2), ElementsAre(0.5f, 0.75f));
  EXPECT_TRUE(GameManager::IsPaused()) << "paused until the end";
  // The first of these frames reaches 1, and by the second the pause is over.
  EXPECT_THAT(ScalesOver(2), ElementsAre(1.f, 1.f));
  EXPECT_FALSE(GameManager::IsPaused());
  // OnResume was raised when the ramp began, so its end must not raise it again.
  EXPECT_EQ(resumes, 1);
}

TEST_F(GameManagerTest, LerpMovesOneFactorAndAnotherLerpReplacesIt) {
  int firstDone = 0;
  int secondDone = 0;
  GameManager::LerpTimeModifier(7, 1.f, 0.f, 1.f, [&firstDone] { ++firstDone; });
  world.Frame(kFrame);
  EXPECT_EQ(eng::Time::timeScale(), 0.75f);
  // The new lerp starts from its own first value, 0.5, not from the 0.75 the old one had reached.
  // After one frame, half of its 0.5 s, it is at 0.5 + 0.5 * 0.5 = 0.75.
  GameManager::LerpTimeModifier(7, 0.5f, 1.f, 0.5f, [&secondDone] { ++secondDone; });
  // The third frame shows that the value holds at 1. A first lerp still running would keep pulling
  // the factor towards 0.
  EXPECT_THAT(ScalesOver(3), ElementsAre(0.75f, 1.f, 1.f));
  EXPECT_EQ(firstDone, 0) << "a replaced lerp does not finish";
  EXPECT_EQ(secondDone, 1);
  EXPECT_TRUE(GameManager::GetTimeScaleModifier(7).hasValue) << "the factor stays";

  GameManager::LerpTimeModifier(8, 1.f, 0.5f, 0.5f);  // without a finish callback
  // Factor 7 rests at 1, so the product shows factor 8 alone: 1 to 0.5 over two frames, then
  // still.
  EXPECT_THAT(ScalesOver(3), ElementsAre(0.75f, 0.5f, 0.5f));
  EXPECT_EQ(secondDone, 1);
}

TEST_F(GameManagerTest, BulletTimeFadesInHoldsAndFadesOutOnUnpausedRealTime) {
  std::vector<float> reports;
  int finished = 0;
  // The 3 s are the whole length, both 1 s fades included, which leaves 3 - 2 * 1 = 1 s of hold.
  GameManager::BulletTime(
      0.2f, 1.f, 3.f, [&reports](float elapsed) { reports.push_back(elapsed); }, [&finished] { ++finished; });
  // The first step has already run inside the call: 1 + (0.2 - 1) * 0.25 = 0.8.
  std::vector<float> factors{*BulletFactor()};
  for (int i = 0; i < 11; ++i) {
    world.Frame(kFrame);
    factors.push_back(*BulletFactor());
  }
  // Four values fade in, four hold at 0.2 and four fade out. The steps stay even at 0.2 per frame
  // because the fades count real time; scaled time would slow them as the factor falls.
  EXPECT_THAT(factors, Pointwise(FloatNear(1e-6f), std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f, 0.2f, 0.2f,
                                                                      0.2f, 0.2f, 0.4f, 0.6f, 0.8f, 1.f}));
  EXPECT_EQ(eng::Time::timeScale(), *BulletFactor());
  // The factor reached 1 in the frame before; it takes this one to remove it from the table and
  // call the finish callback.
  world.Frame(kFrame);
  EXPECT_FALSE(BulletFactor());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(finished, 1);
  // Thirteen steps give fourteen reports. The step after the fade-in reports its end, 1, once more
  // and goes straight on with the hold at 1.25. The last step repeats 3 as the exact end.
  EXPECT_THAT(reports, ElementsAre(0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.25f, 1.5f, 1.75f, 2.f, 2.25f, 2.5f, 2.75f,
                                   3.f, 3.f));
  EXPECT_FALSE(GameManager::bulletRoutine);
}

TEST_F(GameManagerTest, BulletTimeStandsStillWhilePaused) {
  std::vector<float> reports;
  GameManager::BulletTime(0.5f, 0.5f, 2.f, [&reports](float elapsed) { reports.push_back(elapsed); });
  // The call reports 0.25 and the first frame 0.5. The second reports 0.5 again and 0.75, the
  // third 1.
  world.Frames(3, kFrame);  // fade-in done, holding
  GameManager::Pause();
  world.Frames(4, kFrame);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  GameManager::Resume();
  world.Frame(kFrame);
  // Reports keep coming during the pause but the elapsed time does not move: one 1 from the hold
  // and four from the paused frames. The first frame after the resume goes on at 1.25.
  EXPECT_THAT(reports, ElementsAre(0.25f, 0.5f, 0.5f, 0.75f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.25f));
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST_F(GameManagerTest, SecondBulletTimeStartsFromTheCurrentValueAndNegativeDurationStays) {
  int firstFinished = 0;
  int secondFinished = 0;
  GameManager::BulletTime(0.2f, 1.f, 3.f, {}, [&firstFinished] { ++firstFinished; });
  world.Frame(kFrame);
  ASSERT_NEAR(*BulletFactor(), 0.6f, 1e-6f);
  // This call gives no total length, so no fade-out follows and the factor stays until something
  // clears it.
  GameManager::BulletTime(0.5f, 1.f, {}, [&secondFinished] { ++secondFinished; });
  // The fade starts at the 0.6 already reached: 0.6 - 0.1 * 0.25 = 0.575. Starting over from 1
  // would give 0.875, a visible jump in speed.
  EXPECT_NEAR(*BulletFactor(), 0.6f + (0.5f - 0.6f) * 0.25f, 1e-6f);
  world.Frames(3, kFrame);
  EXPECT_NEAR(*BulletFactor(), 0.5f, 1e-6f);
  // Long enough to expose a first bullet time that was still running: it stood at 0.5 s when
  // replaced, and the 3.25 s since then would have carried it past its 3 s end.
  world.Frames(10, kFrame);
  EXPECT_EQ(firstFinished, 0) << "a stopped bullet time does not finish";
  EXPECT_EQ(secondFinished, 1) << "the fade-in ended it";
  EXPECT_EQ(*BulletFactor(), 0.5f) << "a negative duration leaves the slow motion";
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
  // Clears the factor that the finished bullet time left behind.
  GameManager::SetDefault();
  EXPECT_FALSE(BulletFactor());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, FrameTimersCountEachFrameThenReportTheirEndExactly) {
  struct Case {
    const char* what;
    // The three timers share one signature, seconds and a callback, so a plain function pointer
    // can select between them.
    eng::RoutineHandle (*start)(float, std::function<void(float)>);
    float timeScale;
    std::vector<float> expected;
  };
  // 0.6 is not a multiple of the step, so the last step overshoots and a closing report gives the
  // exact end. Real time reaches 0.75, then 0.6. Scaled time moves by 0.25 * 0.5 = 0.125 up to
  // 0.625, then 0.6. Backward goes 0.35, 0.1, -0.15, then 0.
  const Case cases[] = {
      {"real time", &GameManager::FrameEnumerator, 1.f, {0.25f, 0.5f, 0.75f, 0.6f}},
      {"scaled", &GameManager::ScaledFrameEnumerator, 0.5f, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.6f}},
      {"backward", &GameManager::BackwardFrameEnumerator, 1.f, {0.35f, 0.1f, -0.15f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->SetTimeScale(c.timeScale);
    // Lets a frame run at the new scale before the timer starts, so its first step does not use a
    // delta from the previous case.
    world.Frame(kFrame);
    std::vector<float> seen;
    eng::RoutineHandle timer = c.start(0.6f, [&seen](float t) { seen.push_back(t); });
    world.Frames(8, kFrame);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_THAT(seen, Pointwise(FloatNear(1e-6f), c.expected));
  }
}

TEST_F(GameManagerTest, BetweenSceneLoadResetsTimeButLerpAndBulletTimeGoOn) {
  int before = 0;
  GameManager::OnBeforeLevelLoaded = eng::Delegate<void()>([&before] { ++before; });
  EXPECT_EQ(GameManager::pausedTimeScale, 0.f) << "0 until Init";
  GameManager::AddTimeScaleModifier(3, 0.5f);
  GameManager::Pause();
  // Leaves a gradual resume under way, so the clean-up meets three running routines: this one, a
  // lerp and a bullet time.
  GameManager::Resume(1.f);
  GameManager::LerpTimeModifier(7, 1.f, 0.5f, 2.f);
  GameManager::BulletTime(0.5f, 1.f);
  // Both counters are read first because only the increase caused by the clean-up matters.
  const int unloads = world->platform().resources().unloadUnusedCount();
  const int collections = eng::GC::collectCount();

  GameManager::BetweenSceneLoad(true);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(world->platform().resources().unloadUnusedCount(), unloads + 1);
  EXPECT_EQ(eng::GC::collectCount(), collections + 1);
  // The table is emptied even though routines are still driving some of its factors, the pause
  // factor included, so the scale is 1 at once.
  EXPECT_EQ(GameManager::TimeScaleModifiers.Count(), 0);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(GameManager::pausedTimeScale, 1.f);

  // Only a further frame shows which routines survived: a survivor puts its factor back into the
  // empty table.
  world.Frame(kFrame);
  EXPECT_FALSE(GameManager::IsPaused()) << "the gradual resume was cancelled";
  EXPECT_TRUE(GameManager::GetTimeScaleModifier(7).hasValue) << "the lerp goes on";
  EXPECT_TRUE(BulletFactor()) << "the bullet time writes its factor back";
  // Nothing drives factor 3, so once cleared it stays away.
  EXPECT_FALSE(GameManager::GetTimeScaleModifier(3).hasValue);
}

TEST_F(GameManagerTest, InitSetsThePausedTimeScaleAndCallbacksDispatchById) {
  GameManager::Init();
  EXPECT_EQ(GameManager::pausedTimeScale, 1.f);
  GameManager& manager = GameManager::Instance();
  GameManager::Pause();
  // The id selects the action and the float is its argument: the pause factor goes from 0 to 0.5.
  manager.OnCallback(GameManager::MID_SET_PAUSE_MODIFIER, 0.5f);
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
  manager.OnCallback(42, 0.f);  // unknown: nothing
  manager.OnCallback(GameManager::MID_ON_PAUSE_MODIFIER_END, 0.f);
  EXPECT_FALSE(GameManager::IsPaused());

  GameManager::Pause();
  GameManager::Resume(1.f);
  GameManager::LerpTimeModifier(7, 1.f, 0.5f, 1.f);
  // Stops the resume and the lerp through their stored handles before either has run a frame.
  manager.FreeTokens();
  EXPECT_FALSE(manager.SetPauseModifierToken.IsRunning());
  EXPECT_FALSE(manager.LerpTimeInternalToken.IsRunning());
  // Six frames are 1.5 s, more than the 1 s both routines needed, so one that had survived would
  // have ended the pause or written factor 7 by now.
  world.Frames(6, kFrame);
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_FALSE(GameManager::GetTimeScaleModifier(7).hasValue);
}

// --- level loads, over the loading handler's scenes ---

TEST_F(LoadingTest, LoadLevelRemembersWhatWasAskedFor) {
  int started = 0;
  GameManager::OnLevelLoadStarted += eng::Delegate<void()>([&started] { ++started; });
  GameManager::LoadLevel("Level");
  EXPECT_EQ(started, 1);
  EXPECT_EQ(GameManager::NextScene, "Level");
  EXPECT_EQ(GameManager::NextSceneID, -1) << "the loading mask loads by name";
  EXPECT_FALSE(GameManager::IsMultiple);
  // The cycle has to end before the next load, since a load during a running cycle is refused.
  ASSERT_TRUE(FinishCycle());

  GameManager::LoadLevel(3);
  // A load by index clears the name, just as a load by name sets the index to -1, so a reload can
  // tell which one was asked for.
  EXPECT_FALSE(GameManager::NextScene);
  EXPECT_EQ(GameManager::NextSceneID, 3);
  ASSERT_TRUE(FinishCycle());
  EXPECT_THAT(LoadedScenes(), ElementsAre("Hud"));
  EXPECT_EQ(started, 2);
}

TEST_F(LoadingTest, ReloadLevelAfterALoadByIndexReloadsTheActiveSceneByName) {
  GameManager::LoadLevel(2);
  ASSERT_TRUE(FinishCycle());
  // The reference turns false once its object is destroyed, which proves below that the scene was
  // really replaced and not kept.
  eng::Ref<eng::SceneObject> old = world->Find("LevelRoot");
  // After a load by index there is no stored name, so the reload takes the active scene's and
  // becomes a load by name.
  GameManager::ReloadLevel();
  EXPECT_EQ(GameManager::NextScene, "Level");
  EXPECT_EQ(GameManager::NextSceneID, -1);
  ASSERT_TRUE(FinishCycle());
  EXPECT_FALSE(old);
  EXPECT_TRUE(world->Find("LevelRoot"));
  EXPECT_THAT(LoadedScenes(), ElementsAre("Level"));
}

TEST_F(LoadingTest, ReloadLevelOfAMultipleLoadLoadsTheSameList) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"by names",
       [] {
         GameManager::LoadLevel(std::vector<std::string>{"Hud", "Level"});
       }},
      {"by indices",
       [] {
         // Loading several scenes by index looks their names up in this list, so its order must
         // match the build indices: 3 is Hud and 2 is Level.
         vexa::LoadingHandler::SetScenes(std::vector<std::string>{"Start", "Loading", "Level", "Hud"});
         GameManager::LoadLevel(std::vector<int>{3, 2});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second round starts from the same single scene as the first.
    world->LoadScene("Start");
    world.Frame();
    c.load();
    ASSERT_TRUE(FinishCycle());
    // Exactly one of the two lists is set, matching the way the load was asked for.
    EXPECT_NE(static_cast<bool>(GameManager::NextScenes), static_cast<bool>(GameManager::NextScenesID));
    const eng::Scene hud = world->GetSceneByName("Hud");
    const eng::Scene level = world->GetSceneByName("Level");
    GameManager::ReloadLevel();
    EXPECT_TRUE(vexa::LoadingHandler::IsLoading());
    ASSERT_TRUE(FinishCycle());
    EXPECT_TRUE(GameManager::IsMultiple);
    // Same names but different scenes: both were loaded afresh.
    EXPECT_FALSE(world->GetSceneByName("Hud") == hud);
    EXPECT_FALSE(world->GetSceneByName("Level") == level);
    // Level is last in both lists, and the last scene becomes the active one.
    EXPECT_EQ(world->GetActiveScene(), world->GetSceneByName("Level"));
  }
}

}  // namespace
}  // namespace loadtest
