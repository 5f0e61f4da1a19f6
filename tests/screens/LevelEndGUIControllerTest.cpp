// The level-end menu: its two layouts, the preparation before leaving, restart, the hangar,
// the advertisement gate and where the exit path leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioManager.h"
#include "tests/screens/EndPanelsFixture.h"

namespace game {
namespace {

// Drives the menu on the kit's own panels. A test prepares saved data, tables and statics first
// and then calls Leave, since the press acts on whatever it finds at that moment.
class MenuTest : public testing::EndPanelsTest {
 protected:
  eng::Vector3 PositionOf(const char* button) {
    return Child(std::string("LevelEndGUI/Panel/") + button)->transform()->localPosition();
  }
  bool Active(const char* button) { return Child(std::string("LevelEndGUI/Panel/") + button)->activeSelf(); }
  void CompleteHangarTutorials(bool done) {
    DuzeDataController::SetCompleteUpgradeTutorial(done);
    DuzeDataController::SetCompleteShopTutorial(done);
  }
  // The menu reached from the results; then `press` as the player's tap.
  void Leave(void (LevelEndGUIController::*press)()) {
    // Opening first matters: a menu that has been left ignores presses until it is opened again.
    OpenMenu();
    (menu.get()->*press)();
  }
  [[nodiscard]] std::string LastUpload() const { return cloud->uploads.empty() ? "" : cloud->uploads.back(); }
};

TEST_F(MenuTest, WithoutTheHangarTutorialsThreeButtonsShowInTheFreedPlaces) {
  OpenMenu();  // created here: the scene's layout is stored first
  // pos1 to pos5 are the full layout's slots in the order upgrade, shop, exit, restart, continue.
  // They are copied before the second OpenMenu, so the later comparison also shows that the short
  // layout did not disturb them.
  const eng::Vector3 upgrade = menu->pos1, shop = menu->pos2, exit = menu->pos3, restart = menu->pos4,
                     next = menu->pos5;
  // If the two slots coincided, the position checks below could not tell a moved button from one
  // that stayed.
  EXPECT_NE(shop, restart);
  EXPECT_FALSE(Active("UpgradeButton"));
  EXPECT_FALSE(Active("ShopButton"));
  // Restart moves into the shop slot and continue into the restart slot, while exit stays where it
  // is.
  EXPECT_EQ(PositionOf("RestartButton"), shop);
  EXPECT_EQ(PositionOf("ExitButton"), exit);
  EXPECT_EQ(PositionOf("ContinueButton"), restart);

  CompleteHangarTutorials(true);
  OpenMenu();
  for (const char* b : {"UpgradeButton", "ShopButton", "ExitButton", "RestartButton", "ContinueButton"})
    EXPECT_TRUE(Active(b)) << b;
  EXPECT_EQ(PositionOf("UpgradeButton"), upgrade);
  EXPECT_EQ(PositionOf("ShopButton"), shop);
  EXPECT_EQ(PositionOf("ExitButton"), exit);
  EXPECT_EQ(PositionOf("RestartButton"), restart);
  EXPECT_EQ(PositionOf("ContinueButton"), next);
  world.Frame();
  EXPECT_EQ(TextAt("LevelEndGUI/Panel/ContinueButton/ContinueButtonText"), "Continue");
  EXPECT_EQ(TextAt("LevelEndGUI/Panel/RestartButton/RestartButtonText"), "Restart");
  EXPECT_EQ(TextAt("LevelEndGUI/Panel/ExitButton/ExitButtonText"), "Exit");
  EXPECT_EQ(TextAt("LevelEndGUI/Panel/ShopButton/ShopButtonText"), "Shop");
  EXPECT_EQ(TextAt("LevelEndGUI/Panel/UpgradeButton/UpgradeButtonText"), "Upgrade");
}

TEST_F(MenuTest, TheKitWiresContinueToTheNextLevelAndExitToTheGalaxyMap) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"ContinueButton", "Level_1"}, {"ExitButton", "galaxy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The panels survive scene changes, so the second row has to go back to Level_0 by itself;
    // continuing has also moved the selected row on, hence the statics are set again.
    world->LoadScene("Level_0");
    world.Frame();
    AppController::PLANET_SELECTED_LEVEL_ID = 1;
    AppController::PLAY_LEVEL = 0;
    OpenMenu();
    // Pressing the kit's button instead of calling the handler tests the wiring stored in the
    // template.
    ButtonAt(std::string("LevelEndGUI/Panel/") + c.button)->Press();
    EXPECT_TRUE(RunUntilScene(c.scene));
  }
}

TEST_F(MenuTest, LeavingStoresTheTalliesCompletesTheLevelUnlocksAndUploadsTheWholeResult) {
  AppController::PLANET_SELECTED_LEVEL_ID = 9;
  AppController::PLAY_LEVEL = 8;  // "Level_8", the gas planet's last level: it makes planet 2 known
  // Two minerals worth 7 are already saved for this level, so the checks can tell adding from
  // replacing: 2 + 3 = 5 and 7 + 9 = 16.
  DuzeDataController::AddLevelMineralCount("Level_8", 2);
  DuzeDataController::AddLevelMineralVal("Level_8", 7);
  Duze::mineralCount = 3;
  Duze::mineralVal = 9;
  Duze::collectedItemIDs = {"Level_8_1", "Level_8_4"};
  Duze::clearedWaspNestIDs = {"Level_8_wn_1"};
  const int32_t completions = DuzeDataController::GetCompletedLevels();
  ASSERT_FALSE(DuzeDataController::CheckIfPlanetIsKnown(2));

  Leave(&LevelEndGUIController::OnGalaxyButton);
  EXPECT_EQ(DuzeDataController::GetLevelMineralCount("Level_8"), 5);
  EXPECT_EQ(DuzeDataController::GetLevelMineralVal("Level_8"), 16);
  EXPECT_EQ(Duze::mineralCount, 0) << "the ship's tallies are reset";
  EXPECT_EQ(Duze::mineralVal, 0);
  EXPECT_TRUE(DuzeDataController::IsObjectPickedUp("Level_8_4"));
  EXPECT_TRUE(DuzeDataController::IsClearedWaspNest("Level_8_wn_1"));
  // This is the number of the level completed and not a count: one completion of Level_8 gives 8.
  EXPECT_EQ(DuzeDataController::GetCompletedLevelsForPlanet("Level"), 8);
  EXPECT_EQ(DuzeDataController::GetCompletedLevels(), completions + 1);
  EXPECT_TRUE(DuzeDataController::CheckIfPlanetIsKnown(2));
  // The completion, the unlocked planet and the tutorial flags must all be in this one upload;
  // sending it before the last of them is saved would leave the cloud behind the local file.
  ASSERT_EQ(cloud->uploads.size(), 1u);
  EXPECT_EQ(LastUpload(), testing::LocalText()) << "the upload carries the file as finally saved";
  EXPECT_NE(LastUpload().find("\"KnownPlanetIdList\":[1,2]"), std::string::npos) << LastUpload();
  EXPECT_TRUE(DuzeDataController::GetCompleteUpgradeTutorial()) << "marked after every level above 1";
  EXPECT_TRUE(DuzeDataController::GetCompleteShopTutorial());
  EXPECT_NE(LastUpload().find("\"HaveCompletedUpgradeTutorial\":true"), std::string::npos);

  EXPECT_TRUE(AppController::SHOW_GALAXY);
  EXPECT_EQ(AppController::LAST_PLAYED_LEVEL, "Level_8");
  EXPECT_TRUE(AppController::FORCE_SHOW_PREVIOUS_PLANET) << "no fathership upgrade is available";
  EXPECT_TRUE(gameHandler->FadeImage->enabled());
  EXPECT_EQ(FadeController::fadeOutUIImage, gameHandler->FadeImage);
  EXPECT_EQ(FadeController::fadeSpeed, 1.f);

  // The first press locks the menu while it hides; otherwise these taps would complete the level
  // and upload again.
  menu->OnGalaxyButton();  // a second tap during the hide
  menu->OnExitButton();
  EXPECT_EQ(DuzeDataController::GetCompletedLevels(), completions + 1) << "one completion";
  EXPECT_EQ(cloud->uploads.size(), 1u);
  EXPECT_TRUE(RunUntilScene("galaxy"));
}

// The dialog number is the value stored under the played level's key, so Level_3 gives 2. The
// previous planet is forced when neither the upgrade tutorial nor an affordable upgrade is
// waiting: after Level_3, with a price of 10, 0 crystals force it and 12 do not.
TEST_F(MenuTest, TheFlagsFollowTheLevelPlayed) {
  Resource("Settings/Constants", R"([{"CommonKey": "level_3_dialog", "Value": 2}])");
  Resource("Settings/FathershipProgress",
           R"([{"Name": "Phase 1", "Value": 10, "UnlockAfterLevel": "Level_3", "ProgressNum": 1}])");
  struct Case {
    int32_t playLevel;
    bool upgradeTutorialBefore;
    int32_t crystals;  // saved crystal value of an earlier level
    int32_t dialog;
    bool milestone;
    bool upgradeTutorial;
    bool forcePrevious;
    bool tutorialsMarked;
  } cases[] = {
      {1, false, 0, 0, false, true, false, false},  // after Level_1: the upgrade tutorial
      {1, true, 0, 0, false, false, true, false},  {0, false, 0, 0, false, false, true, false},
      {3, false, 0, 2, true, false, true, true},    // a milestone without the crystals
      {3, false, 12, 2, true, false, false, true},  // ... with them: an upgrade is available
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playLevel * 100 + c.crystals);
    // These flags are static and would carry over from the row before. The reset has to precede
    // the assignments below, or it would undo them.
    AppController::ResetForTests();
    AppController::PLANET_LEVEL_PREFIX = "Level";
    AppController::PLAY_LEVEL = c.playLevel;
    AppController::PLANET_SELECTED_LEVEL_ID = c.playLevel + 1;
    CompleteHangarTutorials(false);
    // The shop flag stays false here, which lets the last check see whether leaving marked it:
    // Level_0 and Level_1 do not, Level_3 does.
    DuzeDataController::SetCompleteUpgradeTutorial(c.upgradeTutorialBefore);
    // Crystal values add up in the saved data, which is not reset between rows, so the row with 12
    // has to come last.
    DuzeDataController::AddLevelMineralVal("Level_2", c.crystals);
    gameHandler->LevelEndGUI->SetActive(false);
    Leave(&LevelEndGUIController::OnGalaxyButton);
    EXPECT_EQ(AppController::SHOW_DIALOG_NUMBER, c.dialog);
    EXPECT_EQ(AppController::CAN_SHOW_FATHERSHIP_UPGRADE, c.milestone);
    EXPECT_EQ(AppController::SHOW_TUTORIAL_UPGRADE, c.upgradeTutorial);
    EXPECT_EQ(AppController::FORCE_SHOW_PREVIOUS_PLANET, c.forcePrevious);
    EXPECT_EQ(DuzeDataController::GetCompleteShopTutorial(), c.tutorialsMarked);
  }
}

TEST_F(MenuTest, RestartStoresTheTalliesWithoutCompletingAndReloadsTheLevel) {
  AppController::PLAY_LEVEL = 0;
  Duze::mineralCount = 2;
  Duze::mineralVal = 4;
  const int32_t completions = DuzeDataController::GetCompletedLevels();
  Leave(&LevelEndGUIController::OnRestartButton);
  menu->OnRestartButton();
  EXPECT_EQ(DuzeDataController::GetLevelMineralCount("Level_0"), 2);
  EXPECT_EQ(DuzeDataController::GetLevelMineralVal("Level_0"), 4);
  EXPECT_EQ(DuzeDataController::GetCompletedLevels(), completions);
  // -1 means that no level of this planet is completed; 0 would already stand for Level_0.
  EXPECT_EQ(DuzeDataController::GetCompletedLevelsForPlanet("Level"), -1);
  EXPECT_TRUE(cloud->uploads.empty());
  // The reloaded scene has the same name, so waiting for a name would succeed at once; comparing
  // the scenes themselves detects the reload.
  const eng::Scene before = world->GetActiveScene();
  EXPECT_TRUE(world.RunUntil([&] { return world->GetActiveScene() != before; }, 400));
  EXPECT_EQ(world->GetActiveScene().name(), "Level_0");
}

TEST_F(MenuTest, ShopAndUpgradeOpenTheHangarOnTheirTabAndItReturnsThroughTheMenu) {
  CompleteHangarTutorials(true);
  struct Case {
    void (LevelEndGUIController::*press)();
    UpgradeGUI::UpgradeTabType tab;
  } cases[] = {{&LevelEndGUIController::OnShopButton, UpgradeGUI::UpgradeTabType::Shop},
               {&LevelEndGUIController::OnUpgradeButton, UpgradeGUI::UpgradeTabType::Upgrade}};
  for (const Case& c : cases) {
    // Clearing the tab keeps the previous row's value from satisfying the check below.
    hangar->defaultTabType = UpgradeGUI::UpgradeTabType::NotSet;
    Leave(c.press);
    (menu.get()->*c.press)();  // ignored: the menu has been left
    EXPECT_FALSE(gameHandler->LevelEndGUI->activeSelf());
    EXPECT_TRUE(gameHandler->UpgradeGUI->activeSelf());
    EXPECT_EQ(hangar->defaultTabType, c.tab);
    EXPECT_TRUE(hangar->isFromLevelEnd);
    gameHandler->UpgradeGUI->SetActive(false);
  }
  // Visiting the hangar is not leaving the level, so no completion is counted.
  EXPECT_EQ(DuzeDataController::GetCompletedLevels(), 0);

  // The hangar's back button: the menu opens again, laid out as before though its panel was
  // hidden, and takes taps again.
  world.Frames(30);
  OpenMenu();
  world.Frames(30);
  EXPECT_EQ(PositionOf("ShopButton"), menu->pos2);
  EXPECT_EQ(PositionOf("ContinueButton"), menu->pos5);
  EXPECT_EQ(Child("LevelEndGUI/Panel")->transform()->localScale(), eng::Vector3(1.f, 1.f, 1.f));
  menu->OnUpgradeButton();
  // Two calls come from the loop and one from this press; the ignored repeat presses added none.
  EXPECT_EQ(hangar->setupEndPanelCalls.size(), 3u);
  EXPECT_EQ(hangar->setupEndPanelCalls.back(), (UpgradeGUI::SetupEndPanelCall{true, false}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// One way of leaving the menu and where it must lead. The defaults describe a level with nothing
// waiting, so a row states just what holds the player back.
struct ExitCase {
  const char* what;
  const char* prefix;
  int32_t selectedRow;
  int32_t playLevel;
  void (LevelEndGUIController::*press)();
  const char* scene;  // where the menu leads
  // One more than selectedRow when the next level loads, unchanged when the path ends at the
  // galaxy map.
  int32_t selectedAfter;
  bool endGame = false;
  const char* constants = "[]";
  const char* fathership = "[]";
  int32_t savedCrystals = 0;  // crystal value of an earlier level
  bool upgradeTutorialPending = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class ExitPathTest : public MenuTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitPathTest, LeadsToTheNextLevelOnlyWhenNothingHoldsItBack) {
  const ExitCase& c = GetParam();
  Resource("Settings/Constants", c.constants);
  Resource("Settings/FathershipProgress", c.fathership);
  CompleteHangarTutorials(!c.upgradeTutorialPending);
  // The crystals are saved under a different planet's level and still count towards a milestone's
  // price.
  if (c.savedCrystals > 0) DuzeDataController::AddLevelMineralVal("Ruin_1", c.savedCrystals);
  DuzeDataController::SetFathershipProgressLevel(9);  // no upgrade waiting unless a case adds one
  AppController::PLANET_LEVEL_PREFIX = c.prefix;
  AppController::PLANET_SELECTED_LEVEL_ID = c.selectedRow;
  AppController::PLAY_LEVEL = c.playLevel;
  // An engine loop and a music track are started first, since finding silence later means nothing
  // if there was no sound to stop.
  eng::AudioManager& audio = eng::AudioManager::Of(world.world());
  (void)audio.PlaySoundLoop(ToClip(Sounds::duze_engine));
  (void)audio.PlayMusic(3);

  Leave(c.press);
  ASSERT_TRUE(RunUntilScene(c.scene)) << world->GetActiveScene().name();
  EXPECT_EQ(AppController::PLANET_SELECTED_LEVEL_ID, c.selectedAfter);
  EXPECT_EQ(AppController::START_ENDGAME, c.endGame);
  EXPECT_EQ(DuzeDataController::GetIsEndGameReached(), c.endGame);
  const bool nextLevel = std::string(c.scene) != "galaxy";
  EXPECT_EQ(audio.currentMusic().has_value(), !nextLevel) << "the next level starts in silence";
  bool loopPlaying = false;
  for (const auto& v : audio.Voices()) loopPlaying = loopPlaying || v.loop;
  EXPECT_EQ(loopPlaying, !nextLevel);
}

const auto kExit = &LevelEndGUIController::OnExitButton;
const auto kGalaxy = &LevelEndGUIController::OnGalaxyButton;

// With Level_0 just played, a milestone on Level_1 priced at 50 blocks the next level at 49
// crystals and lets it through at 50. A milestone on the level just played leads to the map even
// with 0 crystals. A dialog holds the player back if it belongs to Level_0, not if it belongs to
// Level_1. After Desert_12 there is no registered scene to continue to, and Vulcan_7 starts the
// end game by either button.
INSTANTIATE_TEST_SUITE_P(
    Menu, ExitPathTest,
    ::testing::Values(
        ExitCase{"Allowed", "Level", 1, 0, kExit, "Level_1", 2},
        ExitCase{"SecondToLastContinuesToTheLast", "Level", 2, 1, kExit, "Level_2", 3},
        ExitCase{"GalaxyButtonGoesToTheMap", "Level", 1, 0, kGalaxy, "galaxy", 1},
        ExitCase{"NoSuchScene", "Desert", 12, 12, kExit, "galaxy", 12},
        ExitCase{"VulcanSevenByExit", "Vulcan", 8, 7, kExit, "galaxy", 8, true},
        ExitCase{"VulcanSevenByGalaxy", "Vulcan", 8, 7, kGalaxy, "galaxy", 8, true},
        ExitCase{"StoryDialogOfTheLevelPlayed", "Level", 1, 0, kExit, "galaxy", 1, false,
                 R"([{"CommonKey": "level_0_dialog", "Value": 1}])"},
        ExitCase{"DialogOfTheNextLevelDoesNotHold", "Level", 1, 0, kExit, "Level_1", 2, false,
                 R"([{"CommonKey": "level_1_dialog", "Value": 1}])"},
        ExitCase{"MilestoneWithoutItsCrystals", "Level", 1, 0, kExit, "galaxy", 1, false, "[]",
                 R"([{"Name": "Phase 10", "Value": 50, "UnlockAfterLevel": "Level_1", "ProgressNum": 10}])",
                 49},
        ExitCase{"MilestoneWithItsCrystals", "Level", 1, 0, kExit, "Level_1", 2, false, "[]",
                 R"([{"Name": "Phase 10", "Value": 50, "UnlockAfterLevel": "Level_1", "ProgressNum": 10}])",
                 50},
        ExitCase{"TheLevelPlayedIsAMilestone", "Level", 1, 0, kExit, "galaxy", 1, false, "[]",
                 R"([{"Name": "Phase 10", "Value": 50, "UnlockAfterLevel": "Level_0", "ProgressNum": 10}])",
                 0},
        ExitCase{"FathershipUpgradeAvailable", "Level", 2, 1, kExit, "galaxy", 2, false, "[]",
                 R"([{"Name": "Phase 10", "Value": 5, "UnlockAfterLevel": "Level_1", "ProgressNum": 10}])",
                 50},
        ExitCase{"UpgradeTutorialAfterLevelOne", "Level", 2, 1, kExit, "galaxy", 2, false, "[]", "[]", 0,
                 true}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game

namespace game {
namespace {

using Outcome = eng::AdsAgent::ShowOutcome;

struct GateCase {
  const char* what;
  int32_t completedBefore;  // the level's completion makes one more
  bool noAds;
  double secondsSinceLastAd;  // < 0: never
  bool ready;
  Outcome outcome;
  void (LevelEndGUIController::*press)();
  // Whether a show is requested, not whether it succeeds: a failing show has true here together
  // with an error message.
  bool shown;
  const char* message;  // "" for none
  const char* scene;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }

class AdGateTest : public MenuTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(AdGateTest, AnInterstitialIsShownWhenDueAndThePressedButtonIsFollowedWhateverItsOutcome) {
  const GateCase& c = GetParam();
  CompleteHangarTutorials(true);
  // Stays at its default unless the row sets a last time, so it is also what GetAdLastSeen must
  // return when no advertisement was ever closed.
  eng::DateTime last;
  for (int i = 0; i < c.completedBefore; ++i) DuzeDataController::SetCompletedLevels();
  if (c.noAds) DuzeDataController::SetNoAdPurchased(true);
  if (c.secondsSinceLastAd >= 0) {
    last = eng::DateTime::Now().AddSeconds(-c.secondsSinceLastAd);
    DuzeDataController::GetDuzeData()->AdLastSeen = last;
  }
  // Readiness and outcome are scripted separately. An advertisement that is not ready does not get
  // as far as its outcome, so those rows still say Closed.
  ads().SetInterstitialReady(c.ready);
  ads().ScriptInterstitial(c.outcome);
  Leave(c.press);
  ASSERT_TRUE(RunUntilScene(c.scene)) << world->GetActiveScene().name();
  const auto shows =
      std::count(ads().calls().begin(), ads().calls().end(), "ShowInterstitial:DefaultInterstitial");
  EXPECT_EQ(shows, c.shown ? 1 : 0) << ::testing::PrintToString(ads().calls());
  // A closed advertisement restarts the waiting time; a failed one leaves it alone. The exact
  // comparison works because the fixture's manual clock does not run on during the frames.
  const bool closed = c.shown && c.outcome == Outcome::Closed;
  EXPECT_EQ(DuzeDataController::GetAdLastSeen(), closed ? eng::DateTime::Now() : last);
  const bool message = std::string(c.message) != "";
  // The panel can still be read after the scene change because the kit is kept across loads.
  EXPECT_EQ(Child("LevelEndGUI/MessagePanel")->activeSelf(), message);
  if (message) {
    EXPECT_EQ(TextAt("LevelEndGUI/MessagePanel/Panel/BodyText"), c.message);
  }
}

const auto kExitButton = &LevelEndGUIController::OnExitButton;
const auto kGalaxyButton = &LevelEndGUIController::OnGalaxyButton;
constexpr const char* kNoAd = "The advertisement could not be loaded.";
constexpr const char* kError = "An error occurred.";

// Both limits are tested on either side. Three earlier completions plus this one make 4, too few;
// four plus one make 5, enough. An advertisement seen 300 seconds ago still blocks the next, one
// seen 301 seconds ago does not. The purchase blocks it without a message, while a failure to load
// or show leaves a message and the button is followed all the same.
INSTANTIATE_TEST_SUITE_P(
    Menu, AdGateTest,
    ::testing::Values(
        GateCase{"FourCompletions", 3, false, -1, true, Outcome::Closed, kExitButton, false, "", "Level_1"},
        GateCase{"FiveCompletions", 4, false, -1, true, Outcome::Closed, kExitButton, true, "", "Level_1"},
        GateCase{"FiveCompletionsGalaxy", 4, false, -1, true, Outcome::Closed, kGalaxyButton, true, "",
                 "galaxy"},
        GateCase{"ThreeHundredSecondsAgo", 4, false, 300, true, Outcome::Closed, kExitButton, false, "",
                 "Level_1"},
        GateCase{"MoreThanThreeHundred", 4, false, 301, true, Outcome::Closed, kExitButton, true, "",
                 "Level_1"},
        GateCase{"NoAdsBought", 4, true, -1, true, Outcome::Closed, kExitButton, false, "", "Level_1"},
        GateCase{"NotReadyExit", 4, false, -1, false, Outcome::Closed, kExitButton, false, kNoAd, "Level_1"},
        GateCase{"NotReadyGalaxy", 4, false, -1, false, Outcome::Closed, kGalaxyButton, false, kNoAd,
                 "galaxy"},
        GateCase{"FailsExit", 4, false, -1, true, Outcome::ShowFailed, kExitButton, true, kError, "Level_1"},
        GateCase{"FailsGalaxy", 4, false, -1, true, Outcome::ShowFailed, kGalaxyButton, true, kError,
                 "galaxy"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.what); });

TEST_F(MenuTest, WhileTheInterstitialIsOpenTheMenuWaitsForItsClose) {
  CompleteHangarTutorials(true);
  // Four completions here and the fifth from leaving make the advertisement due.
  for (int i = 0; i < 4; ++i) DuzeDataController::SetCompletedLevels();
  ads().SetInterstitialReady(true);
  ads().ScriptDelivery(eng::AdsAgent::Delivery::Hold);
  Leave(&LevelEndGUIController::OnExitButton);
  // 600 frames are more than the 400 that RunUntilScene allows, so staying on Level_0 is real
  // waiting and not a slow scene change.
  world.Frames(600);
  EXPECT_EQ(world->GetActiveScene().name(), "Level_0");
  EXPECT_TRUE(ads().adOpen());
  EXPECT_EQ(AppController::PLANET_SELECTED_LEVEL_ID, 1);
  // Finishing the show by hand releases the held result, and the exit path then goes on to the
  // next level.
  ASSERT_TRUE(ads().FinishShow());
  EXPECT_TRUE(RunUntilScene("Level_1"));
  EXPECT_EQ(DuzeDataController::GetAdLastSeen(), eng::DateTime::Now());
}

}  // namespace
}  // namespace game
