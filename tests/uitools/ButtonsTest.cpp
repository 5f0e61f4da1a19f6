// The button animator, the button group's navigation ring and selection, and the button that
// tints every graphic below its target.
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/ButtonAnimator.h"
#include "uitools/ButtonGroup.h"
#include "uitools/EnumFlagAttribute.h"
#include "uitools/MultiImageButton.h"

namespace vexa::test {
namespace {

// The scene shared by the tests below: an event system, which holds the selection, and a root that
// children hang from unless another parent is given.
struct ButtonWorld : UiToolsWorld {
  ButtonWorld() {
    // ButtonGroup keeps its last instance in a static, so it is reset before and after each world;
    // otherwise one test's group would be visible in the next.
    ButtonGroup::ResetForTests();
    Frame();
    system = Spawn("EventSystem").Add<eng::EventSystem>().component();
    root = Spawn("Root").Rect().ref();
  }
  ~ButtonWorld() { ButtonGroup::ResetForTests(); }

  eng::ObjectBuilder Child(const std::string& name, eng::SceneObject* parent = nullptr) {
    return eng::ObjectBuilder(parent ? parent : root.get()).Child(name).Rect();
  }
  // The default scale is 2, not 1, so an animator that sets absolute sizes and ignores the
  // button's own scale would be noticed.
  eng::Ref<ButtonAnimator> Animated(const std::string& name, eng::Vector3 scale = {2.f, 2.f, 2.f}) {
    auto object = Child(name);
    object.Scale(scale);
    object.Add<eng::Button>();
    return object.Add<ButtonAnimator>().component();
  }
  void SelectObject(eng::SceneObject* object) { system->SetSelectedGameObject(object); }

  eng::Ref<eng::EventSystem> system;
  eng::Ref<eng::SceneObject> root;
};

// Meaningful just for buttons made with scale 2: a local scale of 2.08 gives 1.04, that is 4 %
// above rest.
float RelativeScale(const ButtonAnimator& a) { return a.transform()->localScale().x / 2.f; }

TEST(ButtonAnimator, GrowsPulsesAndShrinksBack) {
  for (bool pulsingOnNormal : {false, true}) {
    SCOPED_TRACE(pulsingOnNormal);
    ButtonWorld world;
    auto button = world.Animated("Play", {2.f, 2.f, 2.f});
    button->PulsingOnNormal = pulsingOnNormal;
    world.Frame();
    EXPECT_EQ(button->transform()->localScale(), (eng::Vector3{2.f, 2.f, 2.f}));

    world.SelectObject(button->sceneObject());
    // Counting starts at 1, so a limit of 6 allows five frames of growth. The cap of 10 in the
    // loop turns a button that never grows into a failed check, not a hang.
    int steps = 1;
    while (button->transform()->localScale().x < 2.f * ButtonAnimator::kGrowth && steps < 10) {
      world.Frame();
      ++steps;
    }
    EXPECT_LE(steps, 6);  // five steps, then the full size
    // Both start outside the pulse range so that the first sample replaces them.
    float low = 2.f, high = 0.f;
    for (int i = 0; i < 40; ++i) {
      world.Frame();
      low = std::min(low, RelativeScale(*button));
      high = std::max(high, RelativeScale(*button));
      EXPECT_EQ(button->transform()->localScale(), button->lastScale());
    }
    EXPECT_GE(low, 1.04f - 1e-5f);
    EXPECT_LE(high, 1.06f + 1e-5f);
    // The bounds above would also accept a button standing still at 1.05. These two require the
    // pulse to come near both ends of 1.04 to 1.06 within the 40 frames.
    EXPECT_LT(low, 1.045f);
    EXPECT_GT(high, 1.055f);

    world.SelectObject(nullptr);
    world.Frames(7);
    // With PulsingOnNormal the pulse survives the deselect. Without it the scale returns to
    // exactly 2, and the extra frames check that no pulse starts again.
    if (pulsingOnNormal) {
      EXPECT_GE(RelativeScale(*button), 1.04f - 1e-5f);
    } else {
      EXPECT_EQ(button->transform()->localScale(), (eng::Vector3{2.f, 2.f, 2.f}));
      world.Frames(5);
      EXPECT_EQ(button->transform()->localScale(), (eng::Vector3{2.f, 2.f, 2.f}));
    }
  }
}

TEST(ButtonAnimator, ADeselectWithinTheGrowTakesOver) {
  ButtonWorld world;
  auto button = world.Animated("Play");
  world.Frame();
  world.SelectObject(button->sceneObject());
  // One frame leaves the grow partway, so the deselect meets a running animation and not a
  // finished one.
  world.Frame();
  const float grown = button->scalePosition();
  EXPECT_GT(grown, 0.f);
  EXPECT_LT(grown, 1.f);
  world.SelectObject(nullptr);
  world.Frames(6);
  // Compared exactly: the shrink has to land on 0 and not just close to it, or the button's scale
  // would drift a little with each selection.
  EXPECT_EQ(button->scalePosition(), 0.f);
  EXPECT_EQ(button->transform()->localScale(), (eng::Vector3{2.f, 2.f, 2.f}));
  world.Frames(6);  // no grow or pulse left behind
  EXPECT_EQ(button->transform()->localScale(), (eng::Vector3{2.f, 2.f, 2.f}));
}

// The growth and the clearing on pointer exit depend on the same condition. Either the canvas
// group above the button or the button itself can forbid both.
TEST(ButtonAnimator, NothingMovesWhileInteractionIsForbidden) {
  struct Case {
    const char* name;
    bool groupAllows;
    bool buttonInteractable;
    bool grows;
    bool exitClears;
  };
  const Case cases[] = {
      {"allowed", true, true, true, true},
      {"group forbids", false, true, false, false},
      {"button not interactable", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonWorld world;
    auto button = world.Animated("Play");
    // Placed on the root, an ancestor of the button, so the animator has to respect groups further
    // up and not just its own object.
    world.root->AddComponent<eng::CanvasGroup>()->SetInteractable(c.groupAllows);
    button->GetComponent<eng::Button>()->SetInteractable(c.buttonInteractable);
    world.Frame();
    world.SelectObject(button->sceneObject());
    world.Frames(8);
    EXPECT_EQ(button->transform()->localScale().x > 2.f, c.grows);
    eng::PointerEventData exit;
    button->OnPointerExit(exit);
    // When interaction is forbidden, a pointer leaving the button must keep the selection as it
    // is.
    EXPECT_EQ(world.system->currentSelectedGameObject() == nullptr, c.exitClears);
  }
}

TEST(ButtonAnimator, ReactivatedWhileSelectedGrowsAgain) {
  ButtonWorld world;
  auto button = world.Animated("Play");
  world.SelectObject(button->sceneObject());
  world.Frames(8);
  button->sceneObject()->SetActive(false);
  world.Frames(2);  // an inactive button's pulse goes on
  EXPECT_GT(button->transform()->localScale().x, 2.f);
  button->sceneObject()->SetActive(true);
  // Deactivating and reactivating leaves the event system pointing at the same object, so the test
  // does not select it again before expecting growth.
  EXPECT_EQ(world.system->currentSelectedGameObject(), button->sceneObject());
  world.Frames(8);
  EXPECT_GE(RelativeScale(*button), 1.04f - 1e-5f);
  // A destroyed button's pulse ends quietly.
  eng::Object::Destroy(button->sceneObject());
  // Cleared after the destroy call, so what is checked is whether the frames that follow log
  // something about the vanished button.
  world.log().Clear();
  world.Frames(3);
  EXPECT_TRUE(world.log().AllTexts().empty());
}

struct GroupWorld : ButtonWorld {
  // A group over `count` buttons, each with an up neighbour of its own.
  eng::Ref<ButtonGroup> Group(int count, bool enableTouchDevice = true, int defaultSelection = 0) {
    auto object = Child("Group");
    // Kept inactive while it is put together. The group reads its children and settings when it
    // becomes active, so buttons or options added later would not be there for that first pass.
    object.Active(false);
    group = object.Add<ButtonGroup>().component();
    group->EnableTouchDevice = enableTouchDevice;
    group->DefaultSelection = defaultSelection;
    up = Child("Up").Add<eng::Button>().component();
    buttons.clear();
    for (int i = 0; i < count; ++i) {
      auto b = Child("B" + std::to_string(i), object.object()).Add<eng::Button>().component();
      eng::Navigation navigation;
      // Gives the ring something to preserve: linking left and right must not wipe a neighbour
      // that was set by hand.
      navigation.selectOnUp = eng::Ref<eng::Selectable>(up);
      b->SetNavigation(navigation);
      buttons.push_back(b);
    }
    // Activation is the point where the group links its buttons and selects the default, or logs
    // an exception if it cannot.
    object.Active(true);
    return group;
  }
  eng::Ref<ButtonGroup> group;
  eng::Ref<eng::Button> up;
  std::vector<eng::Ref<eng::Button>> buttons;
};

TEST(ButtonGroup, ButtonsFormALeftRightRing) {
  for (int count : {1, 2, 4}) {
    SCOPED_TRACE(count);
    GroupWorld world;
    world.Group(count);
    ASSERT_EQ(world.group->container().size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const eng::Navigation& n = world.buttons[i]->navigation();
      EXPECT_EQ(n.selectOnUp.get(), world.up.get());
      // A single button would be its own neighbour on both sides, so the group leaves its
      // navigation mode at Automatic.
      if (count == 1) {
        EXPECT_EQ(n.mode, eng::Navigation::Mode::Automatic);
        continue;
      }
      EXPECT_EQ(n.mode, eng::Navigation::Mode::Explicit);
      // Adding count before the modulo keeps the index from going negative. With four buttons, the
      // first has (0 + 4 - 1) % 4 = 3 on its left and the last has (3 + 1) % 4 = 0 on its right;
      // with two, both sides lead to the other button.
      EXPECT_EQ(n.selectOnLeft.get(), world.buttons[(i + count - 1) % count].get()) << i;
      EXPECT_EQ(n.selectOnRight.get(), world.buttons[(i + 1) % count].get()) << i;
    }
  }
}

TEST(ButtonGroup, EnablingSelectsTheDefaultAndTickKeepsASelection) {
  GroupWorld world;
  world.Group(4, true, 2);
  EXPECT_TRUE(world.group->enabled());
  EXPECT_EQ(world.system->currentSelectedGameObject(), world.buttons[2]->sceneObject());
  EXPECT_TRUE(world.buttons[2]->hasSelection());
  // Select also updates the stored index. That is what the group returns to below: button 3, not
  // the default 2.
  world.group->Select(world.buttons[3]->sceneObject());
  EXPECT_EQ(static_cast<int>(world.group->selection()), 3);
  EXPECT_EQ(ButtonGroup::lastInstance.get(), world.group.get());
  // Cleared (as a pointer leaving an animated button does): the next Tick selects again.
  world.SelectObject(nullptr);
  world.Frame();
  EXPECT_EQ(world.system->currentSelectedGameObject(), world.buttons[3]->sceneObject());
}

TEST(ButtonGroup, WithoutTouchDeviceItDisablesItselfAndSelectsNothing) {
  GroupWorld world;
  world.Group(3, false);
  // The group switches off its own component while the object stays active, so later frames do not
  // select anything either.
  EXPECT_FALSE(world.group->enabled());
  world.Frames(2);
  EXPECT_EQ(world.system->currentSelectedGameObject(), nullptr);
}

TEST(ButtonGroup, ABadDefaultOrAnEmptyGroupRaisesIndexOutOfRange) {
  struct Case {
    int count;
    int defaultSelection;
  };
  // An empty group fails even with the default index 0; the others lie past the end (6 of 3) and
  // below zero. The exception is raised during activation and reaches the log, not the test, so
  // the log is what gets checked.
  for (const Case c : {Case{0, 0}, Case{3, 3 + 3}, Case{3, -1}}) {
    SCOPED_TRACE(c.count);
    GroupWorld world;
    world.Group(c.count, true, c.defaultSelection);
    EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "IndexOutOfRange"));
    EXPECT_EQ(world.system->currentSelectedGameObject(), nullptr);
  }
}

// Asks its group to refresh while the event system is changing the selection to it.
class RefreshOnSelect : public eng::UiBehaviour, public eng::ISelectHandler {
 public:
  // Runs inside SetSelectedGameObject, at a moment when a second selection change would be nested
  // in the first. The flag proves that the call really took place.
  void OnSelect(eng::BaseEventData&) override {
    group->Refresh();
    refreshed = true;
  }
  eng::Ref<ButtonGroup> group;
  bool refreshed = false;
};

TEST(ButtonGroup, ARefreshDuringASelectionChangeWaitsForItsEnd) {
  GroupWorld world;
  world.Group(2, true, 1);
  auto other = world.Child("Other").Add<RefreshOnSelect>().component();
  other->group = world.group;
  world.SelectObject(other->sceneObject());
  EXPECT_TRUE(other->refreshed);
  EXPECT_FALSE(world.log().Contains(eng::LogType::Error, ""));
  // The refresh must not undo the change that is under way. The new selection stands until the
  // next frame, when the group takes it back to its button 1.
  EXPECT_EQ(world.system->currentSelectedGameObject(), other->sceneObject());
  world.Frame();
  EXPECT_EQ(world.system->currentSelectedGameObject(), world.buttons[1]->sceneObject());
}

TEST(ButtonGroup, SetActiveLastRefreshesOnlyALiveGroup) {
  GroupWorld world;
  world.Group(2, true, 0);
  world.group->Select(world.buttons[1]->sceneObject());
  // Moves the selection outside the group, so that SetActiveLast has something to bring back. It
  // restores button 1, the last one selected through the group, not the default 0.
  world.SelectObject(world.up->sceneObject());
  ButtonGroup::SetActiveLast();
  EXPECT_EQ(world.system->currentSelectedGameObject(), world.buttons[1]->sceneObject());
  // Destroyed at once, with no frame in between, so the static reference to the last group is
  // stale by the next call. SetActiveLast then leaves the selection on the up button.
  eng::Object::DestroyImmediate(world.group->sceneObject());
  world.SelectObject(world.up->sceneObject());
  ButtonGroup::SetActiveLast();
  EXPECT_EQ(world.system->currentSelectedGameObject(), world.up->sceneObject());
}

struct TintWorld : ButtonWorld {
  TintWorld() {
    auto object = Child("Tinted");
    button = object.Add<MultiImageButton>().component();
    auto target = Child("Target", object.object()).Add<eng::Image>().component();
    graphics.push_back(target);
    graphics.push_back(Child("Icon", target->sceneObject()).Add<eng::Image>().component());
    // An inactive child below the target still belongs to the tinted set, so it is listed with the
    // others and expected to have their colour.
    auto hidden = Child("Hidden", target->sceneObject());
    hidden.Active(false);
    graphics.push_back(hidden.Add<eng::Image>().component());
    eng::ColorBlock block;
    block.normalColor = {1.f, 1.f, 1.f, 1.f};
    block.highlightedColor = {0.5f, 0.5f, 0.5f, 1.f};
    block.selectedColor = {0.f, 1.f, 0.f, 1.f};
    block.pressedColor = {0.f, 0.f, 1.f, 1.f};
    block.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // Scales all four channels, alpha included: the disabled colour {0.2, 0.2, 0.2, 0.5} shows up
    // as {0.4, 0.4, 0.4, 1}.
    block.colorMultiplier = 2.f;
    block.fadeDuration = 0.1f;
    // Colours go in before the target, because setting the target applies the current tint at once
    // and the first check reads that result.
    button->SetColors(block);
    button->SetTargetGraphic(eng::Ref<eng::Graphic>(target));
  }
  void ExpectAll(eng::Color color) {
    for (const auto& g : graphics) EXPECT_EQ(g->canvasRenderer()->GetColor(), color) << g->name();
  }
  eng::Ref<MultiImageButton> button;
  std::vector<eng::Ref<eng::Graphic>> graphics;
};

TEST(MultiImageButton, TintsEveryGraphicUnderItsTargetOnRealTime) {
  TintWorld world;
  world.ExpectAll({2.f, 2.f, 2.f, 2.f});  // the target's setting is instant
  ASSERT_EQ(world.button->Graphics().size(), 3u);
  // With scaled time stopped, the fade can advance just on real time. A fade tied to the time
  // scale would stay at 2.
  world->SetTimeScale(0.f);
  eng::PointerEventData enter;
  world.button->OnPointerEnter(enter);
  // Half of the 0.1 s fade, so red lies strictly between 2 and 1. The next 0.06 s brings the total
  // to 0.11 s, past the end, and the highlighted 0.5 * 2 = 1 is reached exactly.
  world.Frame(0.05f);
  for (const auto& g : world.graphics) {
    const eng::Color now = g->canvasRenderer()->GetColor();
    EXPECT_GT(now.r, 1.f);
    EXPECT_LT(now.r, 2.f);
  }
  world.Frame(0.06f);
  world.ExpectAll({1.f, 1.f, 1.f, 2.f});
  // The pointer is still over the button, yet the selected colour wins over the highlight;
  // disabling it below wins over both.
  world.SelectObject(world.button->sceneObject());
  world.Frame(0.2f);
  world.ExpectAll({0.f, 2.f, 0.f, 2.f});
  world.button->SetInteractable(false);
  world.Frame(0.2f);
  world.ExpectAll({0.4f, 0.4f, 0.4f, 1.f});
}

TEST(MultiImageButton, NothingWhileInactiveAndOnlyTheColourTint) {
  TintWorld world;
  world.button->sceneObject()->SetActive(false);
  world.button->SetTransition(eng::Selectable::Transition::SpriteSwap);  // inactive: nothing raised
  world.button->sceneObject()->SetActive(true);
  // The unsupported transition was accepted while inactive, so it is the activation that raises
  // the exception, which ends up in the log. On an active button the setter throws straight to the
  // caller, for None as well.
  EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "NotSupported"));
  EXPECT_THROW(world.button->SetTransition(eng::Selectable::Transition::None), eng::NotSupported);
}

TEST(EnumFlagAttribute, IsAnInspectorAttributeWithAnOptionalName) {
  const EnumFlagAttribute plain;
  const EnumFlagAttribute named("Layers");
  const eng::meta::Attribute* attributes[] = {&named};
  EXPECT_TRUE(plain.enumName.empty());
  // The lookup asks for the base type and has to find the derived attribute through it.
  ASSERT_NE(eng::meta::FindAttribute<eng::meta::InspectorPropertyAttribute>(attributes), nullptr);
  EXPECT_EQ(named.enumName, "Layers");
}

}  // namespace
}  // namespace vexa::test
