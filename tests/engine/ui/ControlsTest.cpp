// Controls: event lists with persistent listeners (also after a copy), buttons, sliders,
// dropdowns, state transitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/routine/Invokable.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// A screen whose methods the controls call.
class Screen : public Behaviour {
  // Persistent listeners and Invoke find a method by string, and the strings used below match the
  // names listed here. Renaming a method means changing it here and in those strings.
  ENG_INVOKABLE(Screen, OnClose, SelectLevel, Boom)

 public:
  std::vector<std::string> calls;
  void OnClose() { calls.push_back("OnClose"); }
  void SelectLevel(int level) { calls.push_back("SelectLevel " + std::to_string(level)); }
  void Boom() { throw InvalidOperation("boom"); }
};

TEST(UiEvent, PersistentListenersCallTheirTargetWithTheStoredNumber) {
  testing::TestWorld world;
  auto screen = world.Spawn("Screen").Add<Screen>();
  auto button = world.Spawn("Button").Add<Button>();
  // The button hangs under the screen so that copying the screen copies both, which puts the
  // listeners' target inside the copied tree.
  button.transform()->SetParent(screen.transform());
  button->onClick.AddPersistentListener(screen.component(), "SelectLevel", 3);
  button->onClick.AddPersistentListener(screen.component(), "OnClose");
  std::vector<std::string> runtime;
  button->onClick.AddListener([&] { runtime.push_back("runtime"); });
  button->Press();
  EXPECT_THAT(screen->calls, ElementsAre("SelectLevel 3", "OnClose"));
  EXPECT_THAT(runtime, ElementsAre("runtime"));

  // A copy of the screen calls its own copy; run-time listeners are not copied.
  auto copy = world->Instantiate(screen.ref());
  auto copiedScreen = copy->GetComponent<Screen>();
  auto copiedButton = copy->GetComponentInChildren<Button>();
  // Stops here when the copy has no button, because the checks below dereference it.
  ASSERT_TRUE(copiedButton);
  EXPECT_EQ(copiedButton->onClick.GetPersistentEventCount(), 2);
  EXPECT_EQ(copiedButton->onClick.listenerCount(), 0);
  copiedButton->Press();
  // The original held two entries before it was copied, yet the copy holds just its own two: the
  // recorded calls did not travel with the component.
  EXPECT_THAT(copiedScreen->calls, ElementsAre("SelectLevel 3", "OnClose"));
  EXPECT_EQ(screen->calls.size(), 2u);
  EXPECT_EQ(runtime.size(), 1u);
}

// The button is copied without the screen, so its listener has no counterpart to point at, and the
// copy's press is recorded by the original screen.
TEST(UiEvent, ATargetOutsideTheCopyStaysTheSame) {
  testing::TestWorld world;
  auto screen = world.Spawn("Screen").Add<Screen>();
  auto button = world.Spawn("Button").Add<Button>();
  button->onClick.AddPersistentListener(screen.component(), "OnClose");
  auto copy = world->Instantiate(button.ref());
  copy->GetComponent<Button>()->Press();
  EXPECT_THAT(screen->calls, ElementsAre("OnClose"));
}

TEST(UiEvent, BadListenersAreReportedAndTheRestRun) {
  testing::TestWorld world;
  auto screen = world.Spawn("Screen").Add<Screen>();
  // The working listener is added last, so its call shows that the four before it did not end the
  // run.
  UiEvent<> event;
  event.AddPersistentListener(screen.component(), "Missing");
  event.AddPersistentListener(screen.component(), "OnClose", 1);  // no int form
  event.AddPersistentListener(screen.component(), "Boom");
  event.AddPersistentListener(Ref<Component>(), "OnClose");  // no target: skipped
  event.AddPersistentListener(screen.component(), "OnClose");
  event.Invoke();
  // One entry in total: the listener with a stored 1 did not fall back to calling OnClose without
  // its number, which would have added a second.
  EXPECT_THAT(screen->calls, ElementsAre("OnClose"));
  EXPECT_TRUE(world.log().Contains("Missing"));
  EXPECT_TRUE(world.log().Contains("boom"));
  // Invoke by name reaches only methods without arguments.
  screen->Invoke("SelectLevel", 0.f);
  EXPECT_TRUE(world.log().Contains("takes an argument"));
}

TEST(Button, ClicksOnlyWhileActiveAndInteractable) {
  testing::TestWorld world;
  auto group = world.Spawn("Group").Add<CanvasGroup>();
  auto button = world.Spawn("Button").Add<Button>();
  button.transform()->SetParent(group.transform());
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  PointerEventData left;
  PointerEventData right;
  right.button = PointerButton::Right;
  button->OnPointerClick(left);
  button->OnPointerClick(right);
  EXPECT_EQ(clicks, 1);
  // Three blocks follow: the button's own flag, its parent group's flag and the disabled
  // component. Each flag is restored before the next block is set, so one cause at a time has to
  // hold the count at 1.
  button->SetInteractable(false);
  button->OnPointerClick(left);
  button->SetInteractable(true);
  group->SetInteractable(false);
  button->OnPointerClick(left);
  group->SetInteractable(true);
  button->SetEnabled(false);
  button->Press();
  EXPECT_EQ(clicks, 1);
}

TEST(Selectable, StatesTintTheTargetGraphic) {
  testing::TestWorld world;
  auto button = world.Spawn("Button").Add<Button>();
  auto image = button->sceneObject()->AddComponent<Image>();
  button->SetTargetGraphic(image);
  ColorBlock colors;
  // No frame runs in this test, so the tint has to land at once; with a longer fade the renderer
  // could still show another colour when it is read.
  colors.fadeDuration = 0.f;
  colors.pressedColor = Color::red;
  colors.disabledColor = Color::gray;
  button->SetColors(colors);
  PointerEventData e;
  button->OnPointerEnter(e);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  button->OnPointerDown(e);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_EQ(image->canvasRenderer()->GetColor(), Color::red);
  button->OnPointerUp(e);
  button->SetInteractable(false);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(image->canvasRenderer()->GetColor(), Color::gray);
}

TEST(Selectable, ExplicitNavigationNamesTheNeighbours) {
  testing::TestWorld world;
  auto a = world.Spawn("A").Add<Button>();
  auto b = world.Spawn("B").Add<Button>();
  Navigation nav;
  // The neighbour is set while the mode is still the default, so the first look-up shows that
  // filling selectOnRight is not enough without Explicit mode.
  nav.selectOnRight = b.component();
  a->SetNavigation(nav);
  EXPECT_EQ(a->FindSelectableOnRight(), nullptr);  // automatic: not built
  nav.mode = Navigation::Mode::Explicit;
  a->SetNavigation(nav);
  EXPECT_EQ(a->FindSelectableOnRight(), b.component().get());
  EXPECT_EQ(a->FindSelectableOnLeft(), nullptr);
}

TEST(Slider, NotifiesOnEveryChangeAlsoFromCode) {
  testing::TestWorld world;
  auto slider = world.Spawn("Slider").Add<Slider>();
  auto fill = world.Spawn("Fill").Rect();
  fill.transform()->SetParent(slider.transform());
  slider->SetFillRect(fill->GetComponent<RectTransform>());
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);  // no change
  slider->SetValue(7.f);    // clamped to 1
  slider->SetValueWithoutNotify(0.5f);
  // Two of the four calls notify: the first 0.25 and the 7 cut to 1. The repeated 0.25 changes
  // nothing, and 0.5 is set silently.
  EXPECT_THAT(seen, ElementsAre(0.25f, 1.f));
  EXPECT_EQ(slider->value(), 0.5f);
  // The fill's right anchor follows the value even when no listener is told; on the 0 to 1 range
  // the two numbers are equal.
  EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 0.5f);
  // Switching to whole numbers rounds the present value at once, and that change is notified like
  // one made through SetValue.
  slider->SetWholeNumbers(true);
  EXPECT_EQ(slider->value(), 0.f);  // 0.5 rounds to even
  EXPECT_THAT(seen, ElementsAre(0.25f, 1.f, 0.f));
}

TEST(Dropdown, NotifiesOnlyOnAChangeAndShowsTheChoice) {
  testing::TestWorld world;
  auto screen = world.Spawn("Screen").Add<Screen>();
  auto dropdown = world.Spawn("Dropdown").Add<Dropdown>();
  auto caption = world.Spawn("Caption").Add<Text>();
  dropdown->SetCaptionText(caption.component());
  dropdown->AddOptions(std::vector<std::string>{"English", "Magyar"});
  // Passes on the event's own value instead of a stored number, hence "SelectLevel 1" when option
  // 1 is chosen.
  dropdown->onValueChanged.AddPersistentValueListener(screen.component(), "SelectLevel");
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  EXPECT_EQ(caption->text(), "English");
  dropdown->SetValue(1);
  dropdown->SetValue(1);
  dropdown->SetValue(9);  // clamped: still 1
  dropdown->SetValueWithoutNotify(0);
  // The step from 0 to 1 notifies once. The repeat and the 9, cut to the last index, leave the
  // value at 1, and the step back to 0 is silent.
  EXPECT_THAT(seen, ElementsAre(1));
  EXPECT_THAT(screen->calls, ElementsAre("SelectLevel 1"));
  EXPECT_EQ(caption->text(), "English");
  PointerEventData click;
  dropdown->OnPointerClick(click);
  EXPECT_TRUE(dropdown->expanded());
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "");
}

}  // namespace
}  // namespace eng::test
