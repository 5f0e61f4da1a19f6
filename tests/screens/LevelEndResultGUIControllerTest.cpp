// The level results panel: its texts, the three count-ups, replays, collecting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AbilityTypes.h"
#include "tests/screens/EndPanelsFixture.h"

namespace game {
namespace {

// One frame at 60 per second. The expected counts below rest on it: 0.5 s is 30 frames, and a
// count-up's full length of 96 frames is 1.6 s.
constexpr float kDt60 = 1.f / 60.f;

class ResultsTest : public testing::EndPanelsTest {
 protected:
  // Labels after each frame until the count shows `done` (or the frames are spent).
  std::vector<std::string> Watch(const std::string& path, const std::string& done, int maxFrames = 400,
                                 float dt = kDt60) {
    // The last entry is `done` only if the label reached exactly that text. A count that steps
    // over it uses up the frames, so callers check back() themselves.
    std::vector<std::string> seen;
    for (int i = 0; i < maxFrames; ++i) {
      world.Frame(dt);
      seen.push_back(TextAt(path));
      if (seen.back() == done) break;
    }
    return seen;
  }
  // The frame (1-based) at which the label first left `initial`, and the values from then on.
  static std::pair<int, std::vector<std::string>> SplitAtFirstChange(const std::vector<std::string>& seen,
                                                                     const std::string& initial) {
    // The frame is the index plus one: with "0" at indexes 0 to 29 and "1" at index 30, the result
    // is frame 31 and the values from "1" on.
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i] != initial)
        return {static_cast<int>(i) + 1, {seen.begin() + static_cast<long>(i), seen.end()}};
    // A label that never changed gives frame -1 and no values, so a caller must check the size
    // before it takes a range.
    return {-1, {}};
  }
};

TEST_F(ResultsTest, TheTitleShowsThePlanetTheSurfaceAndTheRowNumberWithTwoDigits) {
  struct Case {
    int32_t playLevel;
    const char* title;
  } cases[] = {{8, "IONOS - Surface 09"}, {0, "IONOS - Surface 01"}, {11, "IONOS - Surface 12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // PLAY_LEVEL counts from zero and the title adds one before padding: 0 gives 01, 8 gives 09,
    // and 11 gives 12 with nothing to pad.
    AppController::PLAY_LEVEL = c.playLevel;
    OpenResults();
    EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/PlanetNameText"), c.title);
  }
  world.Frame();
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/CompletedText"), "Level completed");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/CollectedText"), "Collected");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/CrystalText"), "Mineral");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/ScienceText"), "Science");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/CollectButton/CollectButtonText"), "Collect");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/RobitText"), "ROBIT");
  EXPECT_TRUE(Child("LevelEndResultGUI/Panel")->activeInHierarchy()) << "the panel is shown";
  // front() is the first sound recorded over all three openings, so victory has to come before any
  // other sound in this world.
  EXPECT_EQ(eng::AudioManager::Of(world.world()).calls().front().number, ToClip(Sounds::victory));
}

TEST_F(ResultsTest, CountUpsStartAfterTheirDelaysAndAdvanceOnePerFrameForSmallTargets) {
  // The mineral label counts to mineralVal and keeps maxMineralVal as a fixed second part, so it
  // ends at 10/12 and not at 12/12. oresVal is the target of the robit count.
  Duze::mineralVal = 10;
  Duze::maxMineralVal = 12;
  Duze::oresVal = 10;
  world.Frame(kDt60);
  OpenResults();
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/CrystalCountText"), "0/12");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/RobitCountText"), "0");
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/ScienceCountText"), "0");

  struct Count {
    const char* path;
    float delay;
    std::vector<std::string> values;
  } counts[] = {
      {"LevelEndResultGUI/Panel/CrystalCountText",
       0.5f,
       {"1/12", "2/12", "3/12", "4/12", "5/12", "6/12", "7/12", "8/12", "9/12", "10/12"}},
      {"LevelEndResultGUI/Panel/RobitCountText", 0.7f, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  // Both labels are sampled in the same frames because their counts overlap. Watching one to its
  // end first would miss the start of the other.
  std::vector<std::vector<std::string>> seen(2);
  // 120 frames are two seconds. The later of the two counts starts near frame 42 and needs ten
  // frames, so both have long stopped by then.
  for (int i = 0; i < 120; ++i) {
    world.Frame(kDt60);
    for (size_t k = 0; k < 2; ++k) seen[k].push_back(TextAt(counts[k].path));
  }
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(counts[k].path);
    const auto [firstFrame, values] = SplitAtFirstChange(seen[k], seen[k].front());
    // The expected frames are 30 and 42. The tolerance of one frame absorbs the rounding of summed
    // 1/60 steps.
    EXPECT_NEAR(firstFrame, counts[k].delay * 60.f, 1.0);
    // This must stop the test on failure, because the next check reads ten entries from the start
    // of values.
    ASSERT_GE(values.size(), counts[k].values.size());
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 10), counts[k].values)
        << "trunc(10 / 96) = 0 becomes a step of 1";
    // The remaining samples follow the tenth value, so this shows that the count holds at its
    // target and doesn't run past it.
    EXPECT_EQ(values.back(), counts[k].values.back());
  }
  // Science: 20 over 96 frames also steps by 1, from 0.9 s on.
  const auto [firstScience, science] =
      SplitAtFirstChange(Watch("LevelEndResultGUI/Panel/ScienceCountText", "20"), "0");
  EXPECT_EQ(science.back(), "20");
}

TEST_F(ResultsTest, ABigTargetTakesTheDurationAndAtTimeScaleZeroTheDelayHoldsAndARunningCountStepsByOne) {
  Duze::oresVal = 960;  // 960 / 96 frames: 10 per frame at 60 frames per second
  world.Frame(kDt60);
  world->SetTimeScale(0.f);
  OpenResults();
  // 200 frames are over three seconds of real time, far more than the 0.7 s delay, so only a delay
  // on scaled time can still hold the count.
  world.Frames(200, kDt60);
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/RobitCountText"), "0") << "the scaled delay holds the count";

  world->SetTimeScale(1.f);
  // The step is 10, so the label passes 10 and 20 and hits 30 exactly. With a step such as 7 it
  // would never show 30 and the assertion below would stop the test.
  const std::vector<std::string> seen = Watch("LevelEndResultGUI/Panel/RobitCountText", "30");
  ASSERT_EQ(seen.back(), "30");
  EXPECT_EQ(seen[seen.size() - 2], "20");
  // The step is worked out anew in each frame from the scaled frame time. At scale zero 960 is
  // divided by infinity, and the minimum step of 1 keeps a started count moving.
  world->SetTimeScale(0.f);
  world.Frame(kDt60);
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/RobitCountText"), "31") << "an infinite divisor: step 0, then 1";
  world.Frame(kDt60);
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/RobitCountText"), "32");
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
}

TEST_F(ResultsTest, AReplayedLevelCreditsNoScienceAndHidesItsButton) {
  // A level counts as replayed when the highest completed one is at or above it. For level 3, a
  // record of 2 is still a first run, while 3 and 5 are replays.
  struct Case {
    int32_t completedBefore;  // highest completed level of the planet, -1 none
    bool replayed;
  } cases[] = {{-1, false}, {2, false}, {3, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completedBefore);
    // The record lives in shared data, so it is emptied to keep one case's completed level out of
    // the next.
    DuzeDataController::GetDuzeData()->CompletedLevelsForPlanet.clear();
    AppController::PLAY_LEVEL = 3;
    if (c.completedBefore >= 0) DuzeDataController::AddCompletedLevelsForPlanet("Level", c.completedBefore);
    // Credited points add up over the cases, so each case measures the difference from its own
    // starting total.
    const int32_t science = DuzeDataController::GetSciencePoint();
    OpenResults();
    EXPECT_EQ(results->isReplayedLevel, c.replayed);
    EXPECT_EQ(Child("LevelEndResultGUI/Panel/DoubleScienceButton")->activeSelf(), !c.replayed);
    EXPECT_EQ(results->sciencePointCount, c.replayed ? 0 : 20);
    results->OnCollectButton();
    EXPECT_EQ(DuzeDataController::GetSciencePoint() - science, c.replayed ? 0 : 20);
  }
}

TEST_F(ResultsTest, CollectCreditsOnceGrantsTheLevelsAbilitiesAndOpensTheMenu) {
  // An ability needs both its planet and its level. The last two rows swap the levels, so a check
  // on only the prefix or only the number would fail there.
  struct Case {
    const char* prefix;
    int32_t playLevel;
    std::optional<AbilityTypes> ability;
  } cases[] = {{"Ruin", 11, AbilityTypes::GravityGun},
               {"Desert", 12, AbilityTypes::SpiderDroneGun},
               {"Ruin", 12, std::nullopt},
               {"Desert", 11, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.playLevel));
    // Abilities persist between cases. Without the removal, the one granted in the first row would
    // still be there in the third, which expects none.
    DuzeDataController::RemoveAbility(AbilityTypes::GravityGun);
    DuzeDataController::RemoveAbility(AbilityTypes::SpiderDroneGun);
    // The previous case left the menu open. Closing it makes the later check prove that this
    // collect opened it.
    gameHandler->LevelEndGUI->SetActive(false);
    AppController::PLANET_LEVEL_PREFIX = c.prefix;
    AppController::PLAY_LEVEL = c.playLevel;
    Duze::oresVal = 75;
    const int32_t robit = DuzeDataController::GetRobitCount();
    const int32_t science = DuzeDataController::GetSciencePoint();
    OpenResults();
    results->OnCollectButton();
    // If the second tap credited too, the differences below would be 150 and 40 instead of 75 and
    // 20.
    results->OnCollectButton();  // a second tap while the panel hides
    EXPECT_EQ(DuzeDataController::GetRobitCount() - robit, 75);
    EXPECT_EQ(DuzeDataController::GetSciencePoint() - science, 20);
    // An empty optional compares unequal to every ability, so the rows without one expect false
    // from both checks.
    EXPECT_EQ(DuzeDataController::GetAbility(AbilityTypes::GravityGun),
              c.ability == AbilityTypes::GravityGun);
    EXPECT_EQ(DuzeDataController::GetAbility(AbilityTypes::SpiderDroneGun),
              c.ability == AbilityTypes::SpiderDroneGun);
    EXPECT_FALSE(gameHandler->LevelEndResultGUI->activeSelf());
    EXPECT_TRUE(gameHandler->LevelEndGUI->activeSelf());
    EXPECT_TRUE(Child("LevelEndGUI/Panel")->activeSelf()) << "the menu's panel is shown";
  }
  // Opened again, the panel collects again.
  const int32_t robit = DuzeDataController::GetRobitCount();
  // Opening the panel lifts the block that the first collect set. oresVal is still 75 from the
  // loop, so the same amount is credited again.
  OpenResults();
  results->OnCollectButton();
  EXPECT_EQ(DuzeDataController::GetRobitCount() - robit, 75);
}

TEST_F(ResultsTest, WithoutALevelManagerCollectOnlyPlaysItsSound) {
  Duze::oresVal = 75;
  OpenResults();
  // The level manager is looked up by its object's name, so renaming takes it away while the
  // handler itself stays alive. It happens after opening, so the panel is already up.
  gameHandler->sceneObject()->SetName("Other");
  // Opening has already recorded sounds, and the check for exactly one call needs an empty list.
  eng::AudioManager::Of(world.world()).ClearCalls();
  results->OnCollectButton();
  EXPECT_EQ(DuzeDataController::GetRobitCount(), 0);
  EXPECT_TRUE(gameHandler->LevelEndResultGUI->activeSelf());
  ASSERT_EQ(eng::AudioManager::Of(world.world()).calls().size(), 1u);
  EXPECT_EQ(eng::AudioManager::Of(world.world()).calls()[0].number, ToClip(Sounds::button_hit));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using Delivery = eng::AdsAgent::Delivery;
using Outcome = eng::AdsAgent::ShowOutcome;

// Runs each doubling test twice, with the reward arriving inside the call that shows the video or
// one frame later. The panel must end in the same state either way.
class DoublingTest : public ResultsTest, public ::testing::WithParamInterface<Delivery> {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    // The delivery and the available video are set before the panel opens, so the offer buttons
    // work from the first frame.
    ads().ScriptDelivery(GetParam());
    ads().SetRewardedVideoAvailable(true);
    Duze::oresVal = 75;
    world.Frame(kDt60);
    OpenResults();
  }
};

TEST_P(DoublingTest, DoublingRobitCountsOnFromTheRewardCreditsHalfAtOnceAndHalfOnCollect) {
  // 0.7 s of delay and 75 frames of counting make about 1.95 s, so 2.5 s leaves the label at rest
  // on 75.
  world.RunFor(2.5, kDt60);  // the first count is over
  ASSERT_EQ(TextAt("LevelEndResultGUI/Panel/RobitCountText"), "75");
  ButtonAt("LevelEndResultGUI/Panel/DoubleRobitButton")->Press();
  const std::vector<std::string> seen = Watch("LevelEndResultGUI/Panel/RobitCountText", "150");
  EXPECT_EQ(seen.back(), "150");
  // Each label must be one above the last, which also rules out a second start delay: a label
  // resting on 75 for two frames would fail.
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_EQ(std::stoi(seen[i]), std::stoi(seen[i - 1]) + 1) << "one per frame, from 75 on";
  EXPECT_LE(std::stoi(seen.front()), 77);
  // The reward pays its 75 straight into the total, while robitCount keeps the original 75 for
  // collecting. That makes 150 in the end, not 225.
  EXPECT_EQ(DuzeDataController::GetRobitCount(), 75);
  EXPECT_FALSE(Child("LevelEndResultGUI/Panel/DoubleRobitButton")->activeSelf());
  EXPECT_EQ(results->robitCount, 75);
  results->OnCollectButton();
  EXPECT_EQ(DuzeDataController::GetRobitCount(), 150);
}

TEST_P(DoublingTest, DoublingScienceCountsOnAfterItsDelayAndCreditsThePointsAtOnce) {
  world.RunFor(2.5, kDt60);
  ASSERT_EQ(TextAt("LevelEndResultGUI/Panel/ScienceCountText"), "20");
  ButtonAt("LevelEndResultGUI/Panel/DoubleScienceButton")->Press();
  // With delivery inside the call the reward is already in after Press. Otherwise it needs this
  // one frame before the total can be checked.
  if (GetParam() != Delivery::InsideCall) world.Frame(kDt60);
  EXPECT_EQ(DuzeDataController::GetSciencePoint(), 20);
  EXPECT_FALSE(Child("LevelEndResultGUI/Panel/DoubleScienceButton")->activeSelf());
  // 0.85 s is 51 frames, or 52 with the frame above, which is still short of the 54 that the delay
  // takes.
  world.RunFor(0.85, kDt60);
  EXPECT_EQ(TextAt("LevelEndResultGUI/Panel/ScienceCountText"), "20") << "the 0.9 s delay";
  EXPECT_EQ(Watch("LevelEndResultGUI/Panel/ScienceCountText", "40").back(), "40");
  results->OnCollectButton();
  EXPECT_EQ(DuzeDataController::GetSciencePoint(), 40);
}

// The generator gives each run a readable suffix in place of an index. The names must differ and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Results, DoublingTest, ::testing::Values(Delivery::NextFrame, Delivery::InsideCall),
                         [](const ::testing::TestParamInfo<Delivery>& info) {
                           return info.param == Delivery::NextFrame ? std::string("NextFrame")
                                                                    : std::string("InsideCall");
                         });

TEST_F(ResultsTest, AVideoThatIsMissingFailsOrEndsWithoutARewardDoublesNothing) {
  struct Case {
    const char* what;
    bool available;
    Outcome outcome;
    const char* message;  // "" for none
  } cases[] = {{"NoVideo", false, Outcome::Watched, "The advertisement could not be loaded."},
               {"ShowFails", true, Outcome::ShowFailed, "An error occurred."},
               {"ClosedWithoutReward", true, Outcome::ClosedWithoutReward, ""}};
  Duze::oresVal = 75;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A message opened by one case would stay up into the next and spoil the last row, which
    // expects none.
    Child("LevelEndResultGUI/MessagePanel")->SetActive(false);
    ads().SetRewardedVideoAvailable(c.available);
    // Without a video there is no show to script, so the outcome in the first row is only a
    // filler.
    if (c.available) ads().ScriptRewardedVideo(c.outcome);
    OpenResults();
    ButtonAt("LevelEndResultGUI/Panel/DoubleRobitButton")->Press();
    // A few frames give a late result time to arrive before the checks that nothing was credited.
    world.Frames(3);
    EXPECT_EQ(DuzeDataController::GetRobitCount(), 0);
    EXPECT_TRUE(Child("LevelEndResultGUI/Panel/DoubleRobitButton")->activeSelf()) << "the offer stays";
    const bool message = std::string(c.message) != "";
    EXPECT_EQ(Child("LevelEndResultGUI/MessagePanel")->activeSelf(), message);
    if (message) {
      EXPECT_EQ(TextAt("LevelEndResultGUI/MessagePanel/Panel/BodyText"), c.message);
    }
  }
}

}  // namespace
}  // namespace game
