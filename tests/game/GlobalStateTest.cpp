// The global game state and its helpers: frame rate, dialogs, fathership, angles, weapons, the
// map look-up and the one-time initialisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/GeneratedGameData.h"
#include "game/HelperFunctions.h"
#include "game/Layers.h"
#include "game/UtilsClass.h"
#include "tests/game/GameFixture.h"
#include "world/MovableObject.h"
#include "world/TileMap.h"

namespace game {
namespace {

class GlobalStateTest : public testing::GameFixture {};

// Sixty is a floor, not just a default for an empty list: a highest rate of 30 also gives 60,
// while 60 and 120 together give 120.
TEST_F(GlobalStateTest, TheFrameRateIsTheHighestRefreshRateAndAtLeastSixty) {
  struct Case {
    std::vector<int> rates;
    int expected;
  };
  for (const Case& c : {Case{{}, 60}, Case{{30, 60}, 60}, Case{{60, 120}, 120}, Case{{30}, 60}}) {
    SCOPED_TRACE(c.expected);
    std::vector<eng::Resolution> modes;
    for (int hz : c.rates) modes.push_back({1920, 1080, hz});
    // The modes are replaced before OnCreated runs, because the target rate is expected to reflect
    // them as soon as that call returns.
    world->platform().screen().SetResolutions(modes);
    Settings::OnCreated();
    EXPECT_TRUE(Settings::instance);
    EXPECT_EQ(eng::Application::targetFrameRate(), c.expected);
  }
}

TEST_F(GlobalStateTest, TheStoryDialogIsTheTruncatedConstantOfTheLevelInLowerCase) {
  // The value 2.9 has to come back as 2, which tells truncation from rounding, since rounding
  // would give 3. LEVEL_3 is folded to level_3_dialog and found. Level_4 is folded to
  // level_4_dialog, which differs from the table's capitalised key, so it gives the same 0 as a
  // level with no entry.
  Resource("Settings/Constants",
           R"([{"CommonKey":"level_3_dialog","Value":2.9},{"CommonKey":"Level_4_dialog","Value":5}])");
  HelperFunctions helpers;
  EXPECT_EQ(helpers.CheckForDialog("Level_3"), 2);
  EXPECT_EQ(helpers.CheckForDialog("LEVEL_3"), 2);
  EXPECT_EQ(helpers.CheckForDialog("Level_4"), 0) << "the table's key is matched exactly";
  EXPECT_EQ(helpers.CheckForDialog("Desert_1"), 0);
}

TEST_F(GlobalStateTest, AFathershipUpgradeIsDueWhenTheCrystalsReachAPhaseAboveTheSavedOne) {
  Resource("Settings/FathershipProgress",
           R"([{"Name":"Phase 1","Value":10,"UnlockAfterLevel":"Level_4","ProgressNum":1},)"
           R"({"Name":"Phase 2","Value":25,"UnlockAfterLevel":"Level_9","ProgressNum":2}])");
  struct Case {
    const char* lastLevel;
    int32_t crystals;
    int32_t savedPhase;
    bool due;
  };
  // Phase 1 needs 10 crystals after Level_4, phase 2 needs 25 after Level_9. Nine crystals fall
  // one short and ten are enough, so the limit is inclusive. With 30 crystals after Level_9, phase
  // 2 is due over a saved 1 but not over a saved 2. Level_5 unlocks no phase, so even 40 crystals
  // give false.
  for (const Case& c :
       {Case{"Level_4", 9, 0, false}, Case{"Level_4", 10, 0, true}, Case{"level_4", 12, 1, false},
        Case{"Level_9", 30, 1, true}, Case{"Level_9", 30, 2, false}, Case{"Level_5", 40, 0, false}}) {
    SCOPED_TRACE(std::string(c.lastLevel) + " " + std::to_string(c.crystals));
    // Each round writes the same Level_1 entry, and the total must equal that row's amount. The
    // amounts therefore must not add up: after 9 and then 10 the total is 10, not 19.
    DuzeDataController::AddLevelMineralVal("Level_1", c.crystals);
    DuzeDataController::SetFathershipProgressLevel(c.savedPhase);
    AppController::LAST_PLAYED_LEVEL = c.lastLevel;
    ASSERT_EQ(DuzeDataController::GetCollectedMineralVal(), c.crystals);
    EXPECT_EQ(HelperFunctions().IsFathershipUpgradeAvailable(), c.due);
  }
  EXPECT_TRUE(HelperFunctions().CheckIfLevelIsMilestone("Level_9"));
  EXPECT_FALSE(HelperFunctions().CheckIfLevelIsMilestone("Level_5"));
}

TEST_F(GlobalStateTest, AnglesLieInZeroToThreeSixtyAndTinyVectorsGiveZero) {
  struct Case {
    eng::Vector3 dir;
    float degrees;
  };
  // Straight down is expected as 270 and not -90, so negative angles are turned into the range
  // from zero up. Length has no influence on the result: a vector of length 2 pointing up still
  // gives 90.
  for (const Case& c :
       {Case{{0.f, -1.f, 0.f}, 270.f}, Case{{1.f, 0.f, 0.f}, 0.f}, Case{{0.f, 0.f, 0.f}, 0.f},
        Case{{0.000001f, 0.f, 0.f}, 0.f}, Case{{0.f, 2.f, 0.f}, 90.f}, Case{{-1.f, 0.f, 0.f}, 180.f}}) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(UtilsClass::GetAngleFromVectorFloat(c.dir), c.degrees, 1e-4f);
  }
}

TEST_F(GlobalStateTest, OnlyTheFourFiringWeaponsCountAsEquipped) {
  for (int w = 0; w <= 8; ++w) {
    SCOPED_TRACE(w);
    // The cast goes by plain number: 1 to 4 count as equipped, 0 and 5 to 8 do not. Renumbering
    // the Weapons enumerators can therefore change which weapons pass.
    GameControl::SelectedWeapon = static_cast<Weapons>(w);
    EXPECT_EQ(GameControl::isWeaponEquipped(), w >= 1 && w <= 4);
  }
}

TEST_F(GlobalStateTest, StartingTakesTheTileMapOutOfTheSceneAndRaisesInitEnded) {
  eng::Ref<TileMap> map = world.Spawn("Map").Add<TileMap>();
  eng::Ref<GameControl> control = world.Spawn("GameControl").Add<GameControl>();
  int ended = 0;
  // The subscription has to precede the frame, because the event is raised while that frame runs.
  control->LevelInitEnded.Subscribe([&] { ++ended; });
  world.Frame();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(TileMap::currentMap.get(), map.get());
  EXPECT_FALSE(world->Find("Map")) << "the map's object is destroyed";

  eng::Ref<eng::SceneObject> mine = world.Spawn("Mine");
  // The test has not assigned Map yet, so GetCurrentMap gives Mine. Once Map is set it is returned
  // although Mine is still there, so Map takes precedence.
  GameControl::Mine = mine;
  EXPECT_EQ(GameControl::GetCurrentMap().get(), mine.get());
  control->Map = world.Spawn("Level");
  EXPECT_EQ(GameControl::GetCurrentMap()->name(), "Level");

  eng::Ref<eng::SceneObject> crate = world.Spawn("Crate").Add<MovableObject>().ref();
  EXPECT_TRUE(GameControl::IsShootableObject(eng::Ref<eng::Transform>(crate->transform())));
  EXPECT_FALSE(GameControl::IsShootableObject(eng::Ref<eng::Transform>(mine->transform())));

  // Set to true first, so that the false below can only come from the call.
  GameControl::ControlEnabled = true;
  GameControl::MotherLostDuze();
  EXPECT_FALSE(GameControl::ControlEnabled);
  // This test has set no camera path yet, and asking for its end throws instead of giving a
  // default point. With two points the x is 4, taken from the last one and not the first.
  EXPECT_THROW((void)GameControl::GetEndPoint(), eng::IndexOutOfRange);
  GameControl::CameraPath = {{1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}};
  EXPECT_EQ(GameControl::GetEndPoint().x, 4.f);
}

TEST_F(GlobalStateTest, ASecondInitChangesNothingEvenAfterThePrefixChanged) {
  // Values unlike the start values are planted so that the first init has something to overwrite.
  AppController::PLANET_SELECTED_LEVEL_ID = 3;
  AppController::PLANET_START_LEVEL_ID = 7;
  AppController::PLANET_LEVEL_PREFIX = "Desert";
  AppController::AppControllerInit();
  EXPECT_TRUE(AppController::Instance().Initialized);
  EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
  EXPECT_EQ(AppController::PLANET_SELECTED_LEVEL_ID, 0);
  EXPECT_EQ(AppController::PLANET_START_LEVEL_ID, 0);
  EXPECT_EQ(AppController::PLANET_LEVEL_PREFIX, "Tutorial");

  // These values would expose an init that ran twice: it would bring back Tutorial and 0, and
  // replace the timeout of 30 with NeverSleep.
  AppController::PLANET_LEVEL_PREFIX = "Ruin";
  AppController::PLANET_START_LEVEL_ID = 11;
  world->platform().screen().SetSleepTimeout(30);
  AppController::AppControllerInit();
  EXPECT_EQ(AppController::PLANET_LEVEL_PREFIX, "Ruin");
  EXPECT_EQ(AppController::PLANET_START_LEVEL_ID, 11);
  EXPECT_EQ(eng::Screen::sleepTimeout(), 30);
}

TEST_F(GlobalStateTest, TheStartValuesOfTheSharedState) {
  // The values are statics shared by the whole process, and the tests above change some of them,
  // so these checks depend on the state being put back between tests.
  EXPECT_EQ(AppController::PLANET_LEVEL_PREFIX, "Tutorial");
  EXPECT_EQ(AppController::PLANET_NAME, "IONOS");
  EXPECT_EQ(AppController::PLANET_MAXIMUM_AVAILABLE_LEVELS, 6);
  EXPECT_EQ(AppController::PLANET_COLOR.a, 255.f);
  EXPECT_EQ(AppController::HEALTH_BAR_COLOR.g, 238.f / 255.f);
  EXPECT_EQ(AppController::OVERHEAT_BAR_RED_LIMIT, 75.f);
  EXPECT_EQ(FadeController::fadeSpeed, 2.f);
  // The mask is a single bit shifted by the layer's index, so it has to move whenever the index
  // does.
  EXPECT_EQ(Layers::DUZE_LAYERMASK, 1 << Layers::DUZE_LAYER);
  EXPECT_EQ(TileMap::LAYER_GROUND, Layers::GROUND_LAYERMASK);
  EXPECT_TRUE(GeneratedGameData::TreasureIconElementNames().Count() == 0);
}

}  // namespace
}  // namespace game
