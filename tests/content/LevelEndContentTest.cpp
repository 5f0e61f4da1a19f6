// Every shipped level ends at its last mothership and holds the end panels where the level end
// and its screens look for them.
#include <gtest/gtest.h>

#include <string>

#include "app/Content.h"
#include "content/GameContent.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/EndLevel.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "screens/LevelEndGUIController.h"
#include "screens/LevelEndResultGUIController.h"

namespace {

// Loading a level fills the statics of the ship and of the level manager, so both are reset after
// each test. The world itself is new for each test.
class LevelEndContentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(duze::InstallContent(world.world())); }
  void TearDown() override {
    game::Duze::ResetForTests();
    game::GameHandler::ResetForTests();
  }
  eng::testing::TestWorld world;
};

// The one persistent click listener of the button, as "method".
std::string ClickMethod(const eng::Ref<eng::Button>& button) {
  // An absent button, no listener and more than one listener all give an empty string, which then
  // differs from the expected method name. The null check comes first so that an absent button is
  // not dereferenced.
  if (!button || button->onClick.GetPersistentEventCount() != 1) return "";
  return button->onClick.persistentCalls()[0].method;
}

TEST_F(LevelEndContentTest, EveryLevelEndsAtTheTriggerOfItsLastMothershipAndItsManagerHoldsTheEndPanels) {
  for (const std::string& level : game::ShippedLevels()) {
    SCOPED_TRACE(level);
    world->LoadScene(level);
    world.Frame();
    const std::vector<eng::Ref<game::EndLevel>> ends = world->FindObjectsOfType<game::EndLevel>(true);
    // A level with two triggers fails too, not only one that cannot end.
    ASSERT_EQ(ends.size(), 1u);
    const eng::Ref<eng::SceneObject> last = game::Duze::GetMotherShipOnLevel("last");
    ASSERT_TRUE(last);
    // The trigger must be a direct child of the last mothership, so it moves along with it.
    EXPECT_EQ(ends.front()->transform()->parent(), last->transform())
        << "the trigger sits at the last mothership";
    const eng::Ref<eng::Collider2D> trigger = ends.front()->GetComponent<eng::Collider2D>();
    ASSERT_TRUE(trigger);
    // A solid collider would stop the ship instead of letting it fly in.
    EXPECT_TRUE(trigger->isTrigger());

    const eng::Ref<game::GameHandler> manager = game::GameHandler::Find();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->LevelEndResultGUI && manager->LevelEndGUI);
    // The manager holds both panels from the start, but they must still be hidden after the first
    // frame.
    EXPECT_FALSE(manager->LevelEndResultGUI->activeSelf());
    EXPECT_FALSE(manager->LevelEndGUI->activeSelf());
    const auto results = manager->LevelEndResultGUI->GetComponent<game::LevelEndResultGUIController>();
    const auto menu = manager->LevelEndGUI->GetComponent<game::LevelEndGUIController>();
    // Each panel object carries its own controller, and both are needed for the button checks
    // below.
    ASSERT_TRUE(results && menu);
    EXPECT_TRUE(results->MessageGUI && menu->MessageGUI);
    // The method names do not follow the button names: ContinueButton calls OnExitButton, and
    // ExitButton calls OnGalaxyButton. Rewiring them to match by name would swap what the player
    // gets.
    EXPECT_EQ(ClickMethod(menu->ContinueButton), "OnExitButton") << "continue: the next level";
    EXPECT_EQ(ClickMethod(menu->ExitButton), "OnGalaxyButton") << "exit: the galaxy map";
    EXPECT_EQ(ClickMethod(menu->RestartButton), "OnRestartButton");
    EXPECT_EQ(ClickMethod(menu->ShopButton), "OnShopButton");
    EXPECT_EQ(ClickMethod(menu->UpgradeButton), "OnUpgradeButton");
    // The two doubling buttons belong to the result panel, not to the menu with the other five.
    EXPECT_EQ(ClickMethod(results->DoubleRobitButton), "DoubleRobitForAd");
    EXPECT_EQ(ClickMethod(results->DoubleScienceButton), "DoubleScienceForAd");
  }
}

}  // namespace
