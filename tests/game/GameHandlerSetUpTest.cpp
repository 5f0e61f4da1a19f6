// The level manager's set-up: saved-state identifiers, crystal tallies, ores, missions, level
// type and heating, the path-finding grid, analytics, sound and screen fit.
#include <gtest/gtest.h>

#include <vector>

#include "creatures/WaspNestController.h"
#include "creatures/WaspNestUniqueID.h"
#include "creatures/WormBossController.h"
#include "creatures/WormBossLevelController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Pathfinding.h"
#include "engine/render/Camera.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/CanvasScaler.h"
#include "player/Manipulatable.h"
#include "player/WeaponController.h"
#include "tests/game/LevelFixture.h"
#include "world/CameraFollow.h"
#include "world/MineralSettings.h"
#include "world/PointerAttach.h"
#include "world/Sounds.h"
#include "world/UniqueID.h"
#include "world/VibrationManager.h"

namespace game {
namespace {

// Shared builders for the level parts that the manager's set-up reads. The tests put resources,
// static values, templates and scene objects in place first, because the first world.Frame() is
// what runs the set-up whose results they check.
class GameHandlerSetUp : public testing::LevelFixture {
 protected:
  // The tag and the layer are both set, and the value goes straight into MineralSettings, so a
  // crystal's worth is chosen by the test and not read from a record.
  eng::Ref<eng::SceneObject> Crystal(eng::Vector3 at, int32_t value) {
    auto o = world.Spawn("Crystal", at).Tag("Mineral").Layer(eng::LayerMask::NameToLayer("Mineral"));
    o.Add<MineralSettings>()->MineralValue = value;
    return o.ref();
  }
  // Writes one JSON resource per record, numbered from 1 on each call, so a second call in the
  // same test would reuse the same resource names. The name goes into the JSON unescaped and must
  // not hold quotes or backslashes.
  void OreRecords(const std::vector<std::pair<const char*, int>>& records) {
    int n = 1;
    for (const auto& [name, robit] : records) {
      Resource("Minerals/MineralData_" + std::to_string(n++),
               std::string(R"({"Name":")") + name + R"(","RobitValue":)" + std::to_string(robit) + "}");
    }
  }
  // The name must equal the Name of an ore record, since that is how the two are paired. The body
  // and the settings are there because the tests read gravityScale and RobitValue from the spawned
  // ore.
  void OreTemplate(const std::string& name) {
    world.RegisterTemplate("Minerals/" + name, [](eng::ObjectBuilder& ore) {
      ore.Tag("ExchangeableMineral");
      ore.Add<eng::Rigidbody2D>();
      ore.Add<MineralSettings>();
    });
  }
};

TEST_F(GameHandlerSetUp, IdentifiersFollowSiblingIndexThenCreationAndComeOutTheSameAtEveryStart) {
  // Saved before the scene loads, so that the identifiers handed out at start-up can match them.
  // By the expected order these two belong to B0 and to Nest2.
  DuzeDataController::AddPickedUpObjectID("Desert_3_2");
  DuzeDataController::AddClearedWaspNestIDs({"Desert_3_wn_2"});
  // Registered as a scene rather than spawned directly, so that the same objects can be built
  // afresh for each of the two starts.
  world.RegisterScene("Desert_3", [](eng::SceneBuilder& scene) {
    scene.Object("GameHandler").Add<GameHandler>();
    // Three parents with three collectables each: the first children of all three come first.
    for (const char* parent : {"A", "B", "C"}) {
      auto p = scene.Object(parent);
      // Creation order alone would number A0, A1, A2 as 1, 2, 3. With the sibling index compared
      // first, A0, B0 and C0 take 1 to 3, and A1 follows as 4.
      for (int i = 0; i < 3; ++i) p.Child(std::string(parent) + std::to_string(i)).Add<UniqueID>();
    }
    for (const char* nest : {"Nest1", "Nest2"}) {
      auto n = scene.Object("Nests").Child(nest).Tag("InfectedWaspNest");
      n.Add<WaspNestUniqueID>();
      n.Add<WaspNestController>();
    }
  });
  std::vector<std::string> firstStart;
  // The second pass shows that a reload neither continues the numbering from 9 nor shifts it
  // because B0 was switched off the first time.
  for (int start = 0; start < 2; ++start) {
    world->LoadScene("Desert_3");
    world.Frames(2);
    std::vector<std::string> ids;
    for (const char* name : {"A/A0", "B/B0", "C/C0", "A/A1", "B/B1", "C/C1", "A/A2", "B/B2", "C/C2"}) {
      const eng::Ref<eng::SceneObject> o = world->Find(name);
      ASSERT_TRUE(o || std::string(name) == "B/B0") << name;  // B0 is switched off: picked up
      eng::Ref<eng::SceneObject> item = o;
      if (!item) {
        // Find passes over switched-off objects, so B0 is looked up by its bare name among all
        // objects, inactive ones included, to read its identifier all the same.
        for (eng::SceneObject* any : world->Objects(true))
          if (any->name() == "B0") item = eng::Ref<eng::SceneObject>(any);
      }
      ids.push_back(item->GetComponent<UniqueID>()->_uniqueID);
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"Desert_3_1", "Desert_3_2", "Desert_3_3", "Desert_3_4", "Desert_3_5",
                                        "Desert_3_6", "Desert_3_7", "Desert_3_8", "Desert_3_9"}));
    // On the first pass the list is compared with itself; the check gains its meaning on the
    // second, against the identifiers kept from the first.
    if (start == 0) firstStart = ids;
    EXPECT_EQ(ids, firstStart);
    EXPECT_FALSE(world->Find("B/B0"));  // picked up: switched off
    const auto nests = world->FindObjectsOfType<WaspNestUniqueID>();
    ASSERT_EQ(nests.size(), 2u);
    EXPECT_EQ(nests[0]->_uniqueID, "Desert_3_wn_1");
    EXPECT_EQ(nests[1]->_uniqueID, "Desert_3_wn_2");
    EXPECT_EQ(nests[0]->GetComponent<WaspNestController>()->clearNestWithoutAttackCalls, 0);
    // The expected count is 1 at both starts, because a reload creates a new controller whose
    // count begins again at 0.
    EXPECT_EQ(nests[1]->GetComponent<WaspNestController>()->clearNestWithoutAttackCalls, 1);
    // The prefix keeps its case.
    EXPECT_EQ(world->FindObjectsOfType<GameHandler>().front()->levelPrefix, "Desert");
  }
}

TEST_F(GameHandlerSetUp, FiveCrystalsWorthTwoGiveTheMissionTenAndTheShipsMaxima) {
  // The constant differs on purpose from the tally of 10, so the stored level maximum of 12 can be
  // told apart from a value summed over the crystals.
  Resource("Settings/Constants", R"([{"CommonKey":"Desert_3","Value":12.5}])");
  DuzeDataController::SetCompleteTutorial(true);
  Hud();
  Manager().mineralPointer = world.Spawn("Pointers").Add<MineralPointer>().component();
  Ship();
  // Five crystals at x 0, 2, 4, 6 and 8, so that a pointer aimed at the wrong crystal shows up in
  // the position check. Values add up to 5 * 2 = 10, while the count stays 5.
  for (int i = 0; i < 5; ++i) Crystal({2.f * i, 1.f, 0.f}, 2);
  world.Frame();
  EXPECT_EQ(Duze::maxMineralVal, 10);
  EXPECT_EQ(Duze::maxMineralCount, 5);
  EXPECT_EQ(manager->currCrystalValTotal, 10);
  ASSERT_TRUE(manager->collectCrystalMission);
  // The mission counts mineral value, not crystals: the total is 10 although there are five
  // objects to collect.
  EXPECT_EQ(Counter(manager->collectCrystalMission), "0/10");
  EXPECT_EQ(DuzeDataController::GetLevelMaxMineralCount("Desert_3"), 5);
  EXPECT_EQ(DuzeDataController::GetLevelMaxMineralVal("Desert_3"), 12);  // 12.5 to the even 12
  // Each crystal got a pointer at its local position (z 0).
  for (const eng::Ref<eng::SceneObject>& c : world->FindObjectsWithTag("Mineral")) {
    const eng::Ref<PointerAttach> attach = c->GetComponent<PointerAttach>();
    ASSERT_TRUE(attach && attach->MineralPointerSceneObject);
    EXPECT_EQ(attach->MineralPointerSceneObject->targetPosition, c->transform()->localPosition());
  }
  EXPECT_EQ(manager->mineralPointer->_mineralPointList.size(), 5u);
  // The crystal mission is the sole entry in the HUD list, as this level has no ore data.
  EXPECT_EQ(hud->MissionItems.size(), 1u);
}

// Checks which ores are picked, where they are placed and the side mission that comes with them.
// The level asks for a value of 12, and picking goes on until the running total reaches it.
TEST_F(GameHandlerSetUp, OresFallFromAboveBetweenFiveAndTwoUnitsBeforeTheLastMothership) {
  Resource("Levels/LevelData_Desert_3", R"({"LevelName":"Desert_3","LevelMineralMaxAmount":12})");
  OreRecords({{"Ore_A", 5}, {"Ore_B", 10}});
  OreTemplate("Ore_A");
  OreTemplate("Ore_B");
  Manager();
  Ship();
  Mothership(-10.f, "First");
  Mothership(50.f, "Last");
  DuzeDataController::SetCompleteTutorial(true);
  Hud();
  // The scripted numbers are indices into the records: Ore_A, Ore_A, Ore_B. The total runs 5, 10,
  // 20, and the last ore is kept whole instead of being cut to fit.
  eng::Random::Shared().Script({0, 0, 1});  // 5 + 5 + 10: the last ore overshoots 12
  // A second generator places the ores. The range runs from 5 to 50 - 2 = 48, so 0.0 gives 5, 1.0
  // gives 48 and 0.5 gives 5 + 0.5 * 43 = 26.5.
  GameHandler::random().Script({0.0, 1.0, 0.5});
  world.Frame();
  ASSERT_EQ(manager->SelectedExchangeableMinerals.size(), 3u);
  const float xs[] = {5.f, 48.f, 26.5f};
  const int robits[] = {5, 5, 10};
  for (size_t i = 0; i < 3; ++i) {
    const eng::Ref<eng::SceneObject>& ore = manager->SelectedExchangeableMinerals[i];
    // The ores hang under the manager, which is why the positions below are read as local ones.
    EXPECT_EQ(ore->transform()->parent(), manager->transform());
    EXPECT_EQ(ore->GetComponent<MineralSettings>()->RobitValue, robits[i]);
    EXPECT_FLOAT_EQ(ore->GetComponent<eng::Rigidbody2D>()->gravityScale(), 0.2f);
    const eng::Vector3 p = ore->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, xs[i]);
    EXPECT_NEAR(p.y, 20.f, 0.01f);  // one physics step of falling
    EXPECT_FLOAT_EQ(p.z, -0.12f);
  }
  // The x position is read from the parent object. With motherships at -10 and 50, the one further
  // along is expected.
  EXPECT_EQ(manager->lastMothership->transform()->parent()->position().x, 50.f);
  ASSERT_TRUE(manager->collectOresMission);
  EXPECT_EQ(manager->collectOresMission->MissionType, MissionItem::MissionTypes::Side);
  EXPECT_EQ(manager->collectOresMission->MissionPriority, 50);
  // Unlike the crystal mission's "0/10", this counter shows no total.
  EXPECT_EQ(Counter(manager->collectOresMission), "0");
  EXPECT_FALSE(manager->collectCrystalMission);  // no crystals here
}

// One set of ore data and the number of ores it must give. The name doubles as the test's name
// suffix, so it may hold only letters, digits and underscores.
struct OreCase {
  const char* name;
  bool levelRecord;
  std::vector<std::pair<const char*, int>> records;
  std::vector<const char*> templates;
  size_t ores;
};

class TheOreLoop : public GameHandlerSetUp, public ::testing::WithParamInterface<OreCase> {};

// Guards the picking loop against data that can never fill the level's amount. Returning from the
// frame at all is half of the check; the ore count and the absence of logged exceptions are the
// other half.
TEST_P(TheOreLoop, AlwaysEnds) {
  const OreCase& c = GetParam();
  if (c.levelRecord)
    Resource("Levels/LevelData_Desert_3", R"({"LevelName":"Desert_3","LevelMineralMaxAmount":10})");
  OreRecords({c.records.begin(), c.records.end()});
  // A malformed record lies beside the good ones in every case, and must be passed over without an
  // exception reaching the log.
  Resource("Minerals/MineralData_bad", "{ not json");
  for (const char* t : c.templates) OreTemplate(t);
  Manager();
  Ship();
  world.Frame();
  EXPECT_EQ(manager->SelectedExchangeableMinerals.size(), c.ores);
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
}

// The level asks for 10. An ore worth 4 gives 4, 8, 12, hence three ores, whether its neighbour is
// worthless or lacks a template. Records worth 0 or less could never raise the total to 10, so on
// their own they give no ores.
const OreCase kOreCases[] = {
    {"NoLevelRecord", false, {{"Ore_A", 5}}, {"Ore_A"}, 0},
    {"NoMineralRecord", true, {}, {}, 0},
    {"OnlyRecordsWorthNothing", true, {{"Ore_A", 0}, {"Ore_B", -3}}, {"Ore_A", "Ore_B"}, 0},
    {"AWorthlessRecordBesideAGoodOne", true, {{"Ore_A", 0}, {"Ore_B", 4}}, {"Ore_A", "Ore_B"}, 3},
    {"ARecordWithoutItsTemplate", true, {{"Ore_A", 4}, {"Ore_Missing", 4}}, {"Ore_A"}, 3},
    {"NoTemplateAtAll", true, {{"Ore_Missing", 4}}, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, TheOreLoop, ::testing::ValuesIn(kOreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the falling ores: on a worm level the gravity scale keeps its 1 instead of
// dropping to 0.2. One ore worth 5 fills the level's amount of 5.
TEST_F(GameHandlerSetUp, OresKeepTheirPlaceOnAWormLevel) {
  Resource("Levels/LevelData_Desert_3", R"({"LevelName":"Desert_3","LevelMineralMaxAmount":5})");
  OreRecords({{"Ore_A", 5}});
  OreTemplate("Ore_A");
  Manager().levelType = GameHandler::LevelType::Worm;
  Ship();
  Mothership(50.f);
  world.Frame();
  ASSERT_EQ(manager->SelectedExchangeableMinerals.size(), 1u);
  EXPECT_FLOAT_EQ(manager->SelectedExchangeableMinerals[0]->GetComponent<eng::Rigidbody2D>()->gravityScale(),
                  1.f);
  // A mothership does stand in the scene, so an empty reference shows that the set-up did not go
  // looking for it.
  EXPECT_FALSE(manager->lastMothership);  // the scene's value stays
}

// sceneType is what the scene holds before the first frame, type is what the manager must hold
// after it, and heats tells whether the overheating calls get scheduled.
struct TypeCase {
  const char* name;
  const char* prefix;
  GameHandler::LevelType sceneType;
  bool wormBoss;
  GameHandler::LevelType type;
  bool heats;
};

class LevelTypes : public GameHandlerSetUp, public ::testing::WithParamInterface<TypeCase> {};

// Desert and Vulcan levels heat the ship 6 s after the start unless a worm boss is there.
TEST_P(LevelTypes, DecideTheTypeAndTheHeating) {
  const TypeCase& c = GetParam();
  AppController::PLANET_LEVEL_PREFIX = c.prefix;
  Manager().levelType = c.sceneType;
  Ship();
  if (c.wormBoss) world.Spawn("Worm").Add<WormBossController>();
  world.Frame();
  EXPECT_EQ(manager->levelType, c.type);
  EXPECT_EQ(manager->IsInvoking("StartOverheat"), c.heats);
  // The two runs straddle the 6 s delay: at about 5.9 s the repeating change must not be scheduled
  // yet, and by about 6.1 s StartOverheat has had its turn to schedule it.
  world.RunFor(5.9);
  EXPECT_FALSE(manager->IsInvoking("ChangeOverheatValue"));
  world.RunFor(0.2);
  EXPECT_EQ(manager->IsInvoking("ChangeOverheatValue"), c.heats);
}

using T = GameHandler::LevelType;
// Type and heating are decided apart: a worm boss on a Desert level still leaves the type Desert
// but stops the heat, while a scene already typed Desert heats even under another prefix.
const TypeCase kTypeCases[] = {
    {"DesertBecomesDesert", "Desert", T::Regular, false, T::Desert, true},
    {"VulcanEndGameBecomesDesert", "Vulcan", T::EndGame, false, T::Desert, true},
    {"AWormLevelStaysWorm", "Desert", T::Worm, false, T::Worm, false},
    {"AWormBossStopsTheHeat", "Desert", T::Regular, true, T::Desert, false},
    {"OtherPlanetsKeepTheirType", "Level", T::Regular, false, T::Regular, false},
    {"ADesertSceneElsewhereHeats", "Level", T::Desert, false, T::Desert, true},
};
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, LevelTypes, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHandlerSetUp, AWormLevelStartsFromTheReversedDeathBelowTheStart) {
  {
    Manager().levelType = GameHandler::LevelType::Worm;
    // The z of 0.5 must come through unchanged, while x goes from -2 to -5.8 and y from 3 to 1.
    startPos->SetPosition({-2.f, 3.f, 0.5f});
    Ship();
    world.Frame();
    EXPECT_EQ(startPos->position(), eng::Vector3(-5.8f, 1.f, 0.5f));
    // Turned to -180 about z, and the intro flight of the same frame starts righting it.
    const float z = ship->transform()->eulerAngles().z;
    // A turn of -180 reads back as 180, so the upper bound is inclusive; the lower one leaves ten
    // degrees for the righting done within this frame.
    EXPECT_GT(z, 170.f);
    EXPECT_LE(z, 180.f);
  }
}

TEST_F(GameHandlerSetUp, ARestartedWormLevelEndsTheInsideAtOnce) {
  {
    // The flag is static and has to be set before the first frame, where it changes the outcome:
    // the start point ends at x -8 instead of the -5.8 of a first attempt.
    AppController::IS_MODIFIED_LEVEL_RESTART = true;
    GameHandler& m = Manager();
    m.levelType = GameHandler::LevelType::Worm;
    m._WormBossLevelController = world.Spawn("WormLevel").Add<WormBossLevelController>().component();
    Ship();
    world.Frame();
    // Comparing the whole list demands exactly one call, made with 0.1.
    EXPECT_EQ(m._WormBossLevelController->wormFinishCalls, std::vector<float>{0.1f});
    EXPECT_EQ(startPos->position(), eng::Vector3(-8.f, 1.f, 0.f));
  }
}

TEST_F(GameHandlerSetUp, TheEndGameLevelDrawsTheLaserAndLetsTheCameraFollow) {
  {
    GameHandler& m = Manager();
    m.levelType = GameHandler::LevelType::EndGame;
    auto button = world.Spawn("WeaponButton");
    auto weapons = button.Add<WeaponController>();
    m.WeaponButton = button.ref();
    auto camera = world.Spawn("Camera");
    auto follow = camera.Add<CameraFollow>();
    m.MainCamera = camera.ref();
    Duze& duze = Ship();
    // Switched on beforehand, so that finding it off after the frame proves the set-up cleared it.
    // The ship also carries the laser in its weapon list before the set-up selects it.
    duze.isAutoShootEndGame = true;
    Weapon laser;
    laser.id = Weapons::Laser;
    duze.WeaponList = {laser};
    world.Frame();
    EXPECT_EQ(WeaponController::currentWeapon, Weapons::Laser);
    EXPECT_TRUE(ship->inShootingState);
    EXPECT_FALSE(ship->isAutoShootEndGame);
    EXPECT_TRUE(follow->canFollowPlayer);
  }
}

class LavaLoop : public GameHandlerSetUp, public ::testing::WithParamInterface<const char*> {};

TEST_P(LavaLoop, PlaysOnVulcanOnly) {
  {
    const char* prefix = GetParam();
    AppController::PLANET_LEVEL_PREFIX = prefix;
    Manager();
    Ship();
    world.Frame();
    int loops = 0;
    // The audio manager keeps a record of its calls. Counting the matches, rather than looking for
    // one, also catches a loop started twice.
    for (const eng::AudioCall& call : eng::AudioManager::Current().calls()) {
      if (call.kind == eng::AudioCall::Kind::PlaySoundLoop &&
          call.number == static_cast<int32_t>(Sounds::lava_bubbling_environment))
        ++loops;
    }
    EXPECT_EQ(loops, std::string(prefix) == "Vulcan" ? 1 : 0);
  }
}
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, LavaLoop, ::testing::Values("Vulcan", "Desert"));

// The x positions of the two motherships, with the expected grid width in nodes and its centre,
// which is the midpoint between them.
struct GridCase {
  float first, last;
  int32_t width;
  float centre;
};
class Grid : public GameHandlerSetUp, public ::testing::WithParamInterface<GridCase> {};

// 120 units: 400 nodes less the margin of 10; motherships 3 units apart or less keep one node.
TEST_P(Grid, SpansTheMotherships) {
  {
    const GridCase& c = GetParam();
    Manager();
    Ship();
    Mothership(c.first, "First");
    Mothership(c.last, "Last");
    // The reference is filled in by hand before the frame, using the path through the parent
    // object that carries the mothership.
    manager->lastMothership = world->Find("LastParent/Last");
    world.Frame();
    eng::Pathfinding& pathfinding = eng::Pathfinding::active();
    ASSERT_EQ(pathfinding.graphCount(), 1);
    const eng::GridGraph& grid = *pathfinding.graph(0);
    EXPECT_EQ(grid.width(), c.width);
    // Depth and node size do not vary with the case: 48 nodes of 0.3 cover 14.4 units.
    EXPECT_EQ(grid.depth(), 48);
    EXPECT_FLOAT_EQ(grid.nodeSize(), 0.3f);
    EXPECT_FLOAT_EQ(grid.center().x, c.centre);
    EXPECT_TRUE(grid.scanned());
    EXPECT_FALSE(grid.cutCorners);
    EXPECT_FLOAT_EQ(grid.collision.diameter, 1.2f);
  }
}
// From -10 to 110 is 120 / 0.3 = 400 nodes, less 10 gives 390, centred on 50. From -1 to 2 is 10 -
// 10 = 0, raised to 1; the 2-unit span would fall below zero and is raised to 1 too.
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, Grid,
                         ::testing::Values(GridCase{-10.f, 110.f, 390, 50.f}, GridCase{-1.f, 2.f, 1, 0.5f},
                                           GridCase{-1.f, 1.f, 1, 0.f}));

// The graph exists even without motherships, but stays unscanned, so a graph count of 1 does not
// mean that paths can be found.
TEST_F(GameHandlerSetUp, WithoutBothMothershipsTheGridIsAddedButNotSized) {
  Manager();
  Ship();
  world.Frame();
  ASSERT_EQ(eng::Pathfinding::active().graphCount(), 1);
  EXPECT_FALSE(eng::Pathfinding::active().graph(0)->scanned());
}

class Analytics : public GameHandlerSetUp, public ::testing::WithParamInterface<int> {};

// Level 0 sends both events, any other level only "startedLevel".
TEST_P(Analytics, LevelZeroAlsoSendsThePlanet) {
  {
    const int level = GetParam();
    AppController::PLANET_LEVEL_PREFIX = "Level";
    AppController::PLAY_LEVEL = level;
    Manager();
    Ship();
    world.Frame();
    std::vector<eng::AnalyticsEvent> expected;
    // The planet event has to come first. The full lists are compared, so a swapped order or an
    // extra event fails as well.
    if (level == 0) expected.push_back({"startedPlanet", {{"planetName", "Level"}}});
    expected.push_back({"startedLevel", {{"levelName", "Level_" + std::to_string(level)}}});
    EXPECT_EQ(eng::EngineServices::Current().analytics().events(), expected);
  }
}
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, Analytics, ::testing::Values(0, 1));

class ScreenFit : public GameHandlerSetUp, public ::testing::WithParamInterface<float> {};

TEST_P(ScreenFit, SavedVolumesVibrationAndTheScalersMatch) {
  {
    const float aspect = GetParam();
    // Sound and music get different volumes, so that a mix-up between them would show in the
    // checks on the listener and the audio manager.
    DuzeDataController::SetSoundVolume(0.3f);
    DuzeDataController::SetMusicVolume(0.6f);
    DuzeDataController::SetCurrentVibration(1);
    auto camera = world.Spawn("Main Camera").Tag("MainCamera");
    camera.Add<eng::Camera>()->SetAspect(aspect);
    GameHandler& m = Manager();
    m._UICanvasScaler = world.Spawn("UI").Rect().Add<eng::CanvasScaler>().component();
    m._CanvasScaler = world.Spawn("Canvas").Rect().Add<eng::CanvasScaler>().component();
    Ship();
    world.Frame();
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(eng::AudioManager::Current().soundVolume(), 0.3f);
    EXPECT_TRUE(VibrationManager::IsEnabled());
    // The test's dividing aspect is 1.7: 1.5 expects a match of 0 and 2.0 expects 1, the same for
    // both scalers.
    const float match = aspect < 1.7f ? 0.f : 1.f;
    EXPECT_EQ(m._UICanvasScaler->matchWidthOrHeight, match);
    EXPECT_EQ(m._CanvasScaler->matchWidthOrHeight, match);
  }
}
INSTANTIATE_TEST_SUITE_P(GameHandlerSetUp, ScreenFit, ::testing::Values(1.5f, 2.f));

TEST_F(GameHandlerSetUp, BeamIndicatorsSitAtTheGlowPointSwitchedOff) {
  // An empty template is enough, since the test looks at the indicator's place, parent, scale and
  // active state, not at its looks.
  world.RegisterTemplate("Beam_Muzzle_Effect", [](eng::ObjectBuilder&) {});
  auto rock = world.Spawn("Rock", {3.f, 2.f, 0.f});
  // The child's offset is local: (3, 2) plus (0.5, 0.5) puts the glow point at (3.5, 2.5), where
  // the indicator is expected.
  auto glow = rock.Child("Glow", {0.5f, 0.5f, 0.f});
  auto withGlow = rock.Add<Manipulatable>();
  withGlow->GravityGlowPosition = glow.ref()->transform();
  auto box = world.Spawn("Box", {7.f, 1.f, 0.f});
  // No glow point is assigned here, so the indicator falls back to the object's own position.
  auto plain = box.Add<Manipulatable>();
  Manager();
  Ship();
  world.Frame();
  ASSERT_TRUE(withGlow->GravityReadyIndicator);
  ASSERT_TRUE(plain->GravityReadyIndicator);
  EXPECT_EQ(withGlow->GravityReadyIndicator->transform()->position(), eng::Vector3(3.5f, 2.5f, 0.f));
  EXPECT_EQ(plain->GravityReadyIndicator->transform()->position(), eng::Vector3(7.f, 1.f, 0.f));
  EXPECT_EQ(plain->GravityReadyIndicator->transform()->parent(), box.ref()->transform());
  EXPECT_EQ(plain->GravityReadyIndicator->transform()->localScale(), eng::Vector3(0.2f, 0.2f, 0.2f));
  EXPECT_FALSE(plain->GravityReadyIndicator->activeSelf());
}

}  // namespace
}  // namespace game
