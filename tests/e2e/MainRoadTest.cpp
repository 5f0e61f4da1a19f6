// The main road, end to end, from a fresh data folder under scripted services and input: the
// boot through the logo and loading scenes, a level flown by a held stick to its last
// mothership, the results and the level-end menu, the saved progress and the next scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/FileHelper.h"
#include "engine/services/AdsAgent.h"
#include "engine/services/GameServices.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/DateClock.h"
#include "player/Duze.h"
#include "screens/MessageGUIController.h"
#include "tests/app/GameBoot.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"

namespace {

using game::DuzeDataController;

constexpr float kDt = 1.f / 60.f;
constexpr int kSecond = 60;

void ResetAll() {
  duze::testing::ResetAppStatics();
  game::Duze::ResetForTests();
}

class MainRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ASSERT_TRUE(duze::testing::InstallGame(world.world(), table));
    world->sceneLoaded.Add([this](eng::Scene scene, eng::LoadSceneMode) { scenes.push_back(scene.name()); });
    eng::GameServices::Of(world.world())
        .QueueSignInAnswer(eng::SignInAnswer::After(2, eng::SignInStatus::Success));
  }
  void TearDown() override { ResetAll(); }

  // Puts a save fixture of tests/e2e/saves/ in place as the local save file.
  static void UseSave(const char* fixture) {
    const std::filesystem::path file = game::testing::LocalFile();
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(std::filesystem::path("tests/e2e/saves") / fixture, file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Frames with the scripted player until `done` holds; false when `seconds` passed first.
  bool Play(const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * kSecond; ++i) {
      if (done()) return true;
      player.Step();
      world.Frame(kDt);
    }
    return done();
  }
  bool PlayUntilScene(const std::string& name, int seconds) {
    return Play([&] { return !scenes.empty() && scenes.back() == name; }, seconds);
  }
  [[nodiscard]] std::string Log() { return ::testing::PrintToString(world.log().AllTexts()); }
  [[nodiscard]] static std::string Saved() { return game::testing::LocalText(); }
  [[nodiscard]] static bool SavedHas(const std::string& text) {
    return Saved().find(text) != std::string::npos;
  }

  // Boots and plays Level_0 from the galaxy map to the level-end menu's "continue".
  void PlayLevelZeroToTheNextLevel() {
    UseSave("FourLevelsCompleted.json");
    world->Boot("Logo");
    ASSERT_TRUE(PlayUntilScene("galaxy", 60)) << ::testing::PrintToString(scenes) << Log();
    duze::StartLevelFromPlanetScreen("Level", 0, 1);
    ASSERT_TRUE(PlayUntilScene("Level_0", 10)) << ::testing::PrintToString(scenes);
    ASSERT_TRUE(Play([&] { return player.collects() == 1; }, 120)) << "the results never opened" << Log();
    EXPECT_GE(game::Duze::mineralCount, 1) << "a crystal on the way";
  }
  // The text of a message panel that shows, or "".
  [[nodiscard]] std::string MessageShown() {
    for (const eng::Ref<game::MessageGUIController>& panel :
         world->FindObjectsOfType<game::MessageGUIController>())
      if (panel->isActiveAndEnabled() && panel->TutorialBodyText) return panel->TutorialBodyText->text();
    return "";
  }

  // The interstitial's time as the save records it.
  eng::ManualDateClock clock{eng::DateTime(2030, 6, 1, 12, 0, 0, eng::DateTimeKind::Utc)};
  eng::testing::TestWorld world;
  vexa::StartupTable table;
  duze::Autoplay player{world.world()};
  std::vector<std::string> scenes;
};

TEST_F(MainRoadTest, TheFirstTutorialRunEndsOnTheGalaxyMapWithTheTutorialSavedComplete) {
  UseSave("TutorialNotComplete.json");
  world->Boot("Logo");
  ASSERT_TRUE(PlayUntilScene("Tutorial_0", 60)) << ::testing::PrintToString(scenes) << Log();
  EXPECT_FALSE(SavedHas("\"HaveCompletedTutorial\":true"));
  ASSERT_TRUE(PlayUntilScene("galaxy", 180)) << ::testing::PrintToString(scenes) << Log();
  EXPECT_TRUE(SavedHas("\"HaveCompletedTutorial\":true")) << Saved();
  EXPECT_EQ(game::AppController::LAST_PLAYED_LEVEL, "Tutorial_0");
  EXPECT_EQ(player.collects(), 0) << "the first run opens no results";
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u) << Log();
}

TEST_F(MainRoadTest, ALevelWonFromThePlanetScreenIsSavedAndTheInterstitialLeadsToTheNextLevel) {
  PlayLevelZeroToTheNextLevel();
  ASSERT_TRUE(PlayUntilScene("Level_1", 60)) << ::testing::PrintToString(scenes) << Log();
  EXPECT_EQ(player.continues(), 1);
  const std::vector<std::string>& calls = eng::AdsAgent::Of(world.world()).calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitial:DefaultInterstitial"), 1);
  world.Frames(3, kDt);  // the new level's start saves the record
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"CompletedLevels\":5"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"level_0\""), std::string::npos) << saved;
  EXPECT_GE(DuzeDataController::GetLevelMineralCount("Level_0"), 1) << "the level's tallies" << saved;
  EXPECT_NE(saved.find("\"Level_0-"), std::string::npos) << saved;
  EXPECT_NE(DuzeDataController::GetAdLastSeen().Ticks(), 0) << "the interstitial was seen";
  EXPECT_NE(saved.find("\"AdLastSeen\":\"2030-06-01T12:00:00.0000000\""), std::string::npos)
      << "and its time saved" << saved;
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u) << Log();
}

TEST_F(MainRoadTest, AFailingInterstitialShowsItsMessageAndTheNextLevelStartsAllTheSame) {
  eng::AdsAgent::Of(world.world()).ScriptInterstitial(eng::AdsAgent::ShowOutcome::ShowFailed);
  PlayLevelZeroToTheNextLevel();
  std::string message;
  ASSERT_TRUE(Play(
      [&] {
        if (message.empty()) message = MessageShown();
        return !scenes.empty() && scenes.back() == "Level_1";
      },
      60))
      << ::testing::PrintToString(scenes) << Log();
  EXPECT_EQ(message, "An error occurred.");
  EXPECT_EQ(DuzeDataController::GetAdLastSeen().Ticks(), 0) << "no interstitial was seen";
  EXPECT_NE(Saved().find("\"CompletedLevels\":5"), std::string::npos);
}

}  // namespace
