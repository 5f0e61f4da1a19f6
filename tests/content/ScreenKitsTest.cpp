// The message panel kit and the loading mask as the game ships them.
#include <gtest/gtest.h>

#include "app/Content.h"
#include "core/RoutineHandler.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LanguageController.h"
#include "loadinghandler/GameManager.h"
#include "screens/LoadingGUIHandler.h"
#include "screens/LoadingMaskGUI.h"
#include "screens/MessageGUIController.h"
#include "tests/game/GameFixture.h"
#include "uitools/HerpElement.h"

namespace {

class ScreenKitsTest : public ::testing::Test {
 protected:
  // Level_0 saves progress as it starts: every test begins and ends with the game's statics reset.
  void SetUp() override {
    game::testing::ResetGameStatics();
    vexa::GameManager::ResetForTests();
    ASSERT_TRUE(duze::InstallContent(world.world())) << ::testing::PrintToString(world.log().AllTexts());
  }
  void TearDown() override {
    game::testing::ResetGameStatics();
    vexa::GameManager::ResetForTests();
  }
  // Counts errors and exceptions together; entries of other log types don't fail a test that
  // expects 0.
  [[nodiscard]] size_t Problems() {
    return world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception);
  }

  eng::testing::TestWorld world;
};

TEST_F(ScreenKitsTest, TheMessagePanelKitOpensWithItsTextAndClosesFromItsContinueButton) {
  world->LoadScene("Level_0");
  world.Frame();
  eng::Ref<eng::SceneObject> copy = world->InstantiateTemplate("Kit/MessagePanel");
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->activeSelf()) << "its caller activates it";
  eng::Ref<game::MessageGUIController> panel = copy->GetComponent<game::MessageGUIController>();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->TutorialBodyText && panel->TapToContinue && panel->PanelHerpElement &&
              panel->ContinueButton);
  EXPECT_TRUE(panel->ContinueButton->transform()->IsChildOf(copy->transform()));
  EXPECT_TRUE(panel->TapToContinue->sceneObject()->transform()->IsChildOf(panel->ContinueButton->transform()))
      << "the hint goes with the button";

  // Activation comes first, then the setup call, which is the order expected of a caller, since
  // the template's copy starts inactive.
  copy->SetActive(true);
  panel->SetupMessagePanel("The ad could not be loaded.", true);
  // The frames give the panel time to open: percentage has to have reached 1 by the end of them.
  world.Frames(30);
  EXPECT_EQ(panel->TutorialBodyText->text(), "The ad could not be loaded.");
  EXPECT_EQ(panel->TapToContinue->text(), "Tap to continue");
  EXPECT_FLOAT_EQ(panel->PanelHerpElement->percentage(), 1.f);
  // No frame runs between the press and the check, so the button's handler has to deactivate the
  // panel at once.
  panel->ContinueButton->GetComponent<eng::Button>()->Press();
  EXPECT_FALSE(copy->activeSelf());

  // The same copy is opened again, so the setup has to hide a button that the first opening left
  // active.
  copy->SetActive(true);
  panel->SetupMessagePanel("No continue button", false);
  EXPECT_FALSE(panel->ContinueButton->activeSelf());
  world.Frames(2);
  EXPECT_EQ(Problems(), 0u) << ::testing::PrintToString(world.log().AllTexts());
}

TEST_F(ScreenKitsTest, TheLoadingMaskTemplateCarriesTheMaskAcrossTheLoadsItMakes) {
  world->LoadScene("Level_0");
  world.Frame();
  vexa::RoutineHandler::Initialize();
  // No frame runs between this start and the next check, so the mask has to exist by the time
  // StartRoutine returns.
  const eng::RoutineHandle loading =
      vexa::RoutineHandler::Instance()->StartRoutine(game::LoadingGUIHandler::InitializeInternal());
  ASSERT_TRUE(game::LoadingMaskGUI::Initialized());
  game::LoadingMaskGUI& mask = *game::LoadingMaskGUI::Instance();
  ASSERT_TRUE(mask.BackGround);
  EXPECT_EQ(mask.images.size(), 2u);
  EXPECT_EQ(mask.texts.size(), 1u);
  // The limit of 200 turns a load that never finishes into a failure instead of a hang.
  ASSERT_TRUE(world.RunUntil([&] { return !loading.IsRunning(); }, 200));
  EXPECT_TRUE(world->GetSceneByName("Loading").isLoaded());

  // LoadSceneInternal takes no argument: the scene to load reaches it through these statics, so
  // they have to be set before the call.
  vexa::GameManager::NextScene = "Level_1";
  vexa::GameManager::NextSceneID = -1;
  game::LoadingGUIHandler::LoadSceneInternal();
  // The condition asks Instance() afresh each time instead of using the held reference; only
  // afterwards is the address compared, to show that the mask was not replaced during the load.
  ASSERT_TRUE(
      world.RunUntil([&] { return !game::LoadingMaskGUI::Instance()->sceneObject()->activeSelf(); }, 200));
  EXPECT_TRUE(world->GetSceneByName("Level_1").isLoaded());
  EXPECT_EQ(game::LoadingMaskGUI::Instance().get(), &mask) << "one mask through both loads";
  EXPECT_EQ(mask.BackGround->color().a, 0.f);
  EXPECT_EQ(Problems(), 0u) << ::testing::PrintToString(world.log().AllTexts());
}

}  // namespace
