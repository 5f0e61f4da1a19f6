// The HUD kit: its template and every shipped level hold the HUD with each widget it drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Content.h"
#include "content/GameContent.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "player/Duze.h"
#include "screens/IngameGUIController.h"
#include "screens/IngameShopButtonController.h"
#include "screens/ProgressController.h"
#include "world/MothershipController.h"

namespace {

// The names of the widgets a HUD leaves unset; the laser gun's overheat bar is optional.
std::vector<std::string> MissingWidgets(const game::IngameGUIController& hud) {
  // A widget handle converts to false when it is unset. Each gap is collected rather than stopping
  // at the first, so one failed run names them all.
  std::vector<std::string> missing;
  auto need = [&missing](bool set, const char* name) {
    if (!set) missing.emplace_back(name);
  };
  need(static_cast<bool>(hud.OverheatSceneObject), "OverheatSceneObject");
  need(static_cast<bool>(hud.StaminaBar), "StaminaBar");
  need(static_cast<bool>(hud.HealthBar), "HealthBar");
  need(static_cast<bool>(hud.OverheatBar), "OverheatBar");
  need(static_cast<bool>(hud.StaminaBarImg), "StaminaBarImg");
  need(static_cast<bool>(hud.HealthBarImg), "HealthBarImg");
  need(static_cast<bool>(hud.OverheatBarImg), "OverheatBarImg");
  need(static_cast<bool>(hud.StaminaBarIconImg), "StaminaBarIconImg");
  need(static_cast<bool>(hud.HealthBarIconImg), "HealthBarIconImg");
  need(static_cast<bool>(hud.OverheatBarIconImg), "OverheatBarIconImg");
  need(static_cast<bool>(hud.TopPanel), "TopPanel");
  need(static_cast<bool>(hud.ExploredPercent), "ExploredPercent");
  need(static_cast<bool>(hud.ExploredText), "ExploredText");
  need(static_cast<bool>(hud.Progress), "Progress");
  need(static_cast<bool>(hud.EnemyHealth), "EnemyHealth");
  need(static_cast<bool>(hud.EnemyHealthBar), "EnemyHealthBar");
  need(static_cast<bool>(hud.EnemyName), "EnemyName");
  need(static_cast<bool>(hud.MissionPanel), "MissionPanel");
  need(static_cast<bool>(hud.MissionContainer), "MissionContainer");
  need(static_cast<bool>(hud.MissionContainerController), "MissionContainerController");
  // FightProgress is optional: a HUD without it passes, but one that sets it must also set
  // FightProgressBar.
  need(!hud.FightProgress || static_cast<bool>(hud.FightProgressBar), "FightProgressBar");
  // The same rule for the laser gun, with two parts behind one name: if the object is set but its
  // bar or its icon is not, the list shows LaserGunOverheatBar in both cases.
  need(!hud.LaserGunOverheatSceneObject || (hud.LaserGunOverheatBar && hud.LaserGunOverheatBarIconImg),
       "LaserGunOverheatBar");
  return missing;
}

// The progress tracker has no optional parts, so an unset handle is always a gap here.
std::vector<std::string> MissingWidgets(const game::ProgressController& tracker) {
  std::vector<std::string> missing;
  if (!tracker.MothershipIcon1) missing.emplace_back("MothershipIcon1");
  if (!tracker.MothershipIcon2) missing.emplace_back("MothershipIcon2");
  if (!tracker.ProgressRT) missing.emplace_back("ProgressRT");
  if (!tracker.Tracker) missing.emplace_back("Tracker");
  return missing;
}

// Shared by the tests below once a HUD exists in the world. ASSERT needs a void function, and a
// failed ASSERT leaves only this helper, not the test that called it. A caller that goes on to use
// the HUD therefore has to check for it again.
void ExpectCompleteHud(eng::World& world) {
  const std::vector<eng::Ref<game::IngameGUIController>> huds =
      world.FindObjectsOfType<game::IngameGUIController>(true);
  // Exactly one is required: with none, front() below would be invalid, and a second would mean
  // the HUD was placed twice.
  ASSERT_EQ(huds.size(), 1u);
  // Comparing with an empty list, rather than testing empty(), makes a failure print the names of
  // the missing widgets.
  EXPECT_EQ(MissingWidgets(*huds.front()), std::vector<std::string>{});
  const auto trackers = world.FindObjectsOfType<game::ProgressController>(true);
  ASSERT_EQ(trackers.size(), 1u);
  EXPECT_EQ(MissingWidgets(*trackers.front()), std::vector<std::string>{});
  const auto shops = world.FindObjectsOfType<game::IngameShopButtonController>(true);
  // The count is checked first because the next line reads front().
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_TRUE(shops.front()->Image);
}

TEST(HudContent, TheKitHoldsEveryWidgetTheHudDrives) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  ASSERT_TRUE(world->InstantiateTemplate("Kit/HUD"));
  ExpectCompleteHud(world.world());
}

// How a level places the kit: a copy of the template, named by the level manager's handle.
TEST(HudContent, APlacedKitIsTheLevelManagersInGameScreen) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  // The level is registered as a resource so that it is instantiated by path like a shipped
  // template. The handle's path "HUD" refers to the child's name, not to "Kit/HUD", so renaming
  // that child means changing the path too. The handle also names an object listed after its
  // owner.
  world->platform().resources().Register("Tests/HudLevel", R"({"kind": "Template", "root": {"name": "Level",
    "children": [
      {"name": "GameHandler", "components": [{"type": "GameHandler", "enabled": false,
        "fields": {"IngameGUI": {"path": "HUD"}}}]},
      {"template": "Kit/HUD", "name": "HUD"}
    ]}})");
  const eng::Ref<eng::SceneObject> level = world->InstantiateTemplate("Tests/HudLevel");
  // The log is printed on failure, since a bare unset handle would not tell why the template was
  // not built.
  ASSERT_TRUE(level) << ::testing::PrintToString(world.log().AllTexts());
  const auto manager =
      level->transform()->Find("GameHandler")->sceneObject()->GetComponent<game::GameHandler>();
  const auto hud = world->FindObjectOfType<game::IngameGUIController>(true);
  ASSERT_TRUE(manager && hud);
  // The handle has to resolve to the very object that carries the HUD controller, not to a parent
  // or a child of it.
  EXPECT_EQ(manager->IngameGUI, hud->sceneObject());
  ExpectCompleteHud(world.world());
}

// Every level (a scene with a level manager) shows the HUD kit as its in-game screen, and its
// first mothership carries the point the shop button is drawn at.
TEST(HudContent, EveryShippedLevelHoldsTheHudAndTheShopPoint) {
  for (const std::string& level : game::ShippedLevels()) {
    SCOPED_TRACE(level);
    // A new world for each level keeps the objects of one level out of the exact counts made for
    // the next.
    eng::testing::TestWorld world;
    ASSERT_TRUE(duze::InstallContent(world.world()));
    world->LoadScene(level);
    world.Frame();
    const eng::Ref<eng::SceneObject> handler = world->Find("GameHandler");
    if (!handler) continue;  // a stand-in scene
    const eng::Ref<game::GameHandler> manager = handler->GetComponent<game::GameHandler>();
    ASSERT_TRUE(manager);
    ExpectCompleteHud(world.world());
    const auto huds = world->FindObjectsOfType<game::IngameGUIController>(true);
    // A failed count inside ExpectCompleteHud does not end this test, so the list is checked again
    // before front() is read.
    ASSERT_FALSE(huds.empty());
    EXPECT_EQ(manager->IngameGUI, huds.front()->sceneObject());
    const eng::Ref<eng::SceneObject> first = game::Duze::GetMotherShipOnLevel("first");
    ASSERT_TRUE(first);
    const auto mothership = first->GetComponent<game::MothershipController>();
    // The shop point is a field of the mothership's controller, so the component has to exist
    // before the field is read.
    ASSERT_TRUE(mothership);
    EXPECT_TRUE(mothership->ShopButtonWorldPosition);
  }
}

// Level_0 played for a while: the title reads the wheel's row, the level manager shows the
// HUD's pause button once the ship is out of the mothership, and nothing throws.
TEST(HudContent, Level0RunsWithTheHud) {
  eng::testing::TestWorld world;
  ASSERT_TRUE(duze::InstallContent(world.world()));
  // The prefix and the level number are static inputs and are set before the scene loads, so that
  // nothing in it starts with another level's values.
  game::AppController::PLANET_LEVEL_PREFIX = "Level";
  game::AppController::PLAY_LEVEL = 0;
  world->LoadScene("Level_0");
  // The pause button appears only after the ship has left the mothership, so the run has to be
  // long enough for that; a handful of frames would fail the visibility check below.
  world.Frames(300);
  const auto hud = world->FindObjectOfType<game::IngameGUIController>(true);
  ASSERT_TRUE(hud);
  // For level 0 the expected title is the text of "sf_short", then a space and 01.
  EXPECT_EQ(hud->ExploredPercent->text(), game::LanguageController::GetStringForKey("sf_short") + " 01");
  const auto manager = world->Find("GameHandler")->GetComponent<game::GameHandler>();
  ASSERT_TRUE(manager->PauseButtonHe);
  EXPECT_TRUE(manager->PauseButtonHe->isVisible());
  // Only exceptions count here: a logged error does not fail this test, though it does fail the
  // level tests that count both.
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
  // The level choice is static and outlives this world, so it is put back for the tests that
  // follow.
  game::AppController::ResetForTests();
}

}  // namespace
