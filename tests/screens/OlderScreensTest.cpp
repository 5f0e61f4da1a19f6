// The older victory and result screens.
#include <gtest/gtest.h>

#include <string>

#include "loadinghandler/GameManager.h"
#include "player/Duze.h"
#include "screens/EndGame.h"
#include "screens/VictoryGUIController.h"
#include "tests/game/GameFixture.h"
#include "world/MiningZone.h"

namespace game {
namespace {

// Starts each test in the scene "Other" with the ship, zone and game manager state reset, so that
// a later switch to "Level_3" can be told apart from the starting scene.
class OlderScreensTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Duze::ResetForTests();
    MiningZone::ResetForTests();
    vexa::GameManager::ResetForTests();
    for (const char* name : {"Level_3", "Other"})
      world.RegisterScene(name, [name](eng::SceneBuilder& s) { s.Object(std::string(name) + "Root"); });
    world->LoadScene("Other");
    world.Frame();
  }
  void TearDown() override {
    // Reset while the base fixture is still up, in the reverse of the order in SetUp.
    MiningZone::ResetForTests();
    vexa::GameManager::ResetForTests();
    GameFixture::TearDown();
  }
};

TEST_F(OlderScreensTest, TheVictoryScreenRestartsTheLevelPlayedOrAsksTheGameManagerForTheGalaxyMap) {
  // The prefix and the level number together name the scene to restart: "Level" and 3 lead to
  // "Level_3".
  AppController::PLANET_LEVEL_PREFIX = "Level";
  AppController::PLAY_LEVEL = 3;
  auto victory = world.Spawn("Victory").Add<VictoryGUIController>();
  victory->OnContinueButton();
  // Continue is checked through the scene name left with the game manager, while restart is
  // checked through the scene that is active one frame later.
  EXPECT_EQ(vexa::GameManager::NextScene, std::optional<std::string>("galaxy"));
  victory->OnRestartButton();
  world.Frame();
  EXPECT_EQ(world->GetActiveScene().name(), "Level_3");
}

TEST_F(OlderScreensTest, TheResultPanelStartsHiddenAndWritesTheOresTheGaugesAndTheScore) {
  auto ship = world.Spawn("Duze").Tag("DUZE").Add<Duze>();
  auto zone = world.Spawn("Zone").Add<MiningZone>();
  // Three ores in the zone and two counted as collected give the "2/3" expected in the result
  // text.
  for (int i = 0; i < 3; ++i) zone->AddOre(world.Spawn("Ore").transform());
  MiningZone::AddOreCount();
  MiningZone::AddOreCount();
  auto panel = world.Spawn("Result");
  auto title = panel.Child("Title").Add<eng::Text>();
  auto next = panel.Child("Next").Add<eng::Text>();
  auto result = panel.Child("Result").Add<eng::Text>();
  auto screen = panel.Add<EndGame>();
  screen->Title = title;
  screen->Next = next;
  screen->Result = result;
  // Made inactive and filled in, as a scene file gives it; its creation hides Next and Result.
  panel->SetActive(false);
  EXPECT_TRUE(next->enabled());
  world.Frame();

  // Copying the inactive panel lets the copy's creation code run at SetActive(true), when its text
  // references are already filled in.
  auto copy = world->Instantiate(panel.object());
  copy->SetActive(true);
  auto copied = copy->GetComponent<EndGame>();
  EXPECT_FALSE(copied->Next->enabled());
  EXPECT_FALSE(copied->Result->enabled());
  copied->SetText("Well done");
  EXPECT_EQ(copied->Title->text(), "Well done");
  copied->LevelCompleted();
  EXPECT_TRUE(copied->Next->enabled());
  EXPECT_TRUE(copied->Result->enabled());
  // Read from the ship instead of written as fixed numbers, so the expected text follows whatever
  // gas and integrity it starts with.
  const int32_t gas = ship->GetRemainedGasInPercent();
  const int32_t integrity = ship->GetRemainedIntegrityInPercent();
  // Both percentages are added before the factor of 40: if each were 100, the total would be 2000
  // + 200 * 40 = 10000.
  EXPECT_EQ(copied->Result->text(), "Collected Ores: 2/3\nGas Remained: " + std::to_string(gas) +
                                        "%\nIntegrity Remained: " + std::to_string(integrity) +
                                        "%\nTotal Score: " + std::to_string(2000 + (gas + integrity) * 40));
}

}  // namespace
}  // namespace game
