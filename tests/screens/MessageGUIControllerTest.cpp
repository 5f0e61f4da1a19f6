/*
 * Builds a message panel by hand in a test world and checks the text it is given, its optional
 * continue button, its translated hint and how it hides. Each test gets an inactive panel from
 * Panel(), activates its object, calls SetupMessagePanel and then steps frames so that the opening
 * and the hint can move on. The locale texts are registered before each test, and the language
 * controller is reset before and after it, so a language chosen in one test does not reach the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/localisation/Localisation.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LanguageController.h"
#include "screens/MessageGUIController.h"
#include "uitools/HerpElement.h"

namespace {

using game::MessageGUIController;

class MessagePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::LanguageController::ResetForTests();
    Resource("Localization/Locales", R"([{"code":"en","name":"English"},{"code":"hu","name":"Magyar"}])");
    Resource("Localization/default_en", R"({"tap_to_continue":"Tap to continue"})");
    Resource("Localization/default_hu", R"({"tap_to_continue":"Koppints a folytatáshoz"})");
  }
  void TearDown() override { game::LanguageController::ResetForTests(); }
  void Resource(std::string_view path, std::string_view text) {
    world->platform().resources().Register(path, text);
  }

  // A panel as the screens hold it, inactive until its caller activates it; with or without a
  // continue button, which holds the hint and calls HideGui.
  eng::Ref<MessageGUIController> Panel(bool withContinueButton) {
    eng::ObjectBuilder root = world.Spawn("MessageGUI").Rect();
    eng::Ref<MessageGUIController> panel = root.Add<MessageGUIController>();
    eng::ObjectBuilder box = root.Child("Panel").Rect();
    panel->PanelHerpElement = box.Add<vexa::HerpElement>();
    // Kept short so that the 20 frames the tests step are expected to bring the opening to a
    // percentage of 1.
    panel->PanelHerpElement->Duration = 0.2f;
    panel->TutorialBodyText = box.Child("Body").Rect().Add<eng::Text>();
    // Without a button the hint goes straight under the box, so TapToContinue is set in both
    // layouts and only its parent differs.
    eng::ObjectBuilder hintHolder = box;
    if (withContinueButton) {
      eng::ObjectBuilder button = box.Child("Continue").Rect();
      eng::Ref<eng::Button> b = button.Add<eng::Button>();
      // The listener is bound by method name, so this string must match the controller's method;
      // Press() in the last test reaches HideGui through it.
      b->onClick.AddPersistentListener(panel, "HideGui");
      panel->ContinueButton = button.ref();
      hintHolder = button;
    }
    panel->TapToContinue = hintHolder.Child("Tap").Rect().Add<eng::Text>();
    // Switched off only after every reference is set, so the caller's SetActive(true) activates a
    // complete panel.
    panel->sceneObject()->SetActive(false);
    return panel;
  }

  eng::testing::TestWorld world;
};

TEST_F(MessagePanelTest, TheMessageShowsAsGivenWithTheContinueButtonAsAsked) {
  struct Case {
    bool withButton;
    bool showButton;
  };
  // The pair {false, true} asks for a button the panel does not have, so SetupMessagePanel must
  // cope with an unset ContinueButton.
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.withButton) + std::to_string(c.showButton));
    eng::Ref<MessageGUIController> panel = Panel(c.withButton);
    panel->sceneObject()->SetActive(true);
    panel->SetupMessagePanel("Cannot load the ad\n<b>now</b>", c.showButton);
    EXPECT_EQ(panel->TutorialBodyText->text(), "Cannot load the ad\n<b>now</b>");
    EXPECT_TRUE(panel->PanelHerpElement->isVisible());
    if (c.withButton) {
      EXPECT_EQ(panel->ContinueButton->activeSelf(), c.showButton);
    }
    world.Frames(20);
    EXPECT_FLOAT_EQ(panel->PanelHerpElement->percentage(), 1.f);
    eng::Object::Destroy(panel->sceneObject());
    // Gives the destroyed panel a frame to go before the next case spawns another of the same
    // name.
    world.Frame();
  }
}

TEST_F(MessagePanelTest, TheHintFollowsItsKeyEveryFrame) {
  eng::Ref<MessageGUIController> panel = Panel(true);
  panel->sceneObject()->SetActive(true);
  panel->SetupMessagePanel("Not enough robit", true);
  world.Frame();
  EXPECT_EQ(panel->TapToContinue->text(), "Tap to continue");
  // Overwriting the text by hand proves that the hint is written again on the next frame, not just
  // once at setup. The locale change below relies on the same thing.
  panel->TapToContinue->SetText("stale");
  world.Frame();
  EXPECT_EQ(panel->TapToContinue->text(), "Tap to continue");
  eng::Localisation::Of(world.world()).SetSelectedLocale("hu");
  world.Frame();
  EXPECT_EQ(panel->TapToContinue->text(), "Koppints a folytatáshoz");
}

TEST_F(MessagePanelTest, ContinueHidesThePanelAtOnce) {
  eng::Ref<MessageGUIController> panel = Panel(true);
  panel->sceneObject()->SetActive(true);
  panel->SetupMessagePanel("Error", true);
  world.Frames(20);
  panel->ContinueButton->GetComponent<eng::Button>()->Press();
  // Checked with no frame in between, so HideGui has to finish its work inside the button press.
  EXPECT_FALSE(panel->sceneObject()->activeSelf());
  EXPECT_FALSE(panel->PanelHerpElement->isVisible());
  // A few frames with the panel hidden would bring out errors from anything still running on it.
  world.Frames(3);
  EXPECT_EQ(world.log().Count(eng::LogType::Exception) + world.log().Count(eng::LogType::Error), 0u)
      << ::testing::PrintToString(world.log().AllTexts());

  // Shown again, it opens as before.
  panel->sceneObject()->SetActive(true);
  // The first showing had the button, this one does not, so setup must set the button's state anew
  // and also reopen the hidden element.
  panel->SetupMessagePanel("Again", false);
  world.Frames(20);
  EXPECT_TRUE(panel->PanelHerpElement->isVisible());
  EXPECT_FLOAT_EQ(panel->PanelHerpElement->percentage(), 1.f);
  EXPECT_FALSE(panel->ContinueButton->activeSelf());
}

}  // namespace
