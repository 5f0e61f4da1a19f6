// The event system, the standard input module and raycaster, dispatch, selection and
// navigation, the on-screen joysticks, and the test world's finger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace eng::test {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The middle of a 1920 by 1080 screen. A widget placed at (x, y) on the overlay canvas is touched
// at kCentre + (x, y), which the tests below rely on when they compute finger positions.
constexpr Vector2 kCentre{960.f, 540.f};

TEST(EventSystem, ATouchBecomesDownUpAndClick) {
  testing::TestWorld world;
  UiTestScene ui(world);
  ui.Recorded("Target", {0.f, 0.f}, {100.f, 100.f});
  // One frame runs before the touch so that the input module is already current when the finger
  // goes down.
  world.Frame();
  world.Click("Target");
  EXPECT_THAT(ui.log, ElementsAre("Target:enter", "Target:down", "Target:potential", "Target:up",
                                  "Target:click", "Target:exit"));
  EXPECT_EQ(EventSystem::current(), ui.events.get());
  EXPECT_EQ(ui.events->currentInputModule(), ui.module.get());
}

TEST(EventSystem, ClickCountGrowsWithinThreeTenthsOfASecond) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto target = ui.Recorded("Target", {0.f, 0.f}, {100.f, 100.f});
  // The mouse stays on the target for the whole loop, so the time between presses is the one thing
  // that differs from case to case.
  world.input().SetMousePosition(kCentre);
  world.Frame();
  struct Case {
    int framesBetween;
    int expectedCount;
  };
  // Each click takes two frames of 0.02 s; the count compares press times.
  const Case cases[] = {{0, 1}, {0, 2}, {5, 3}, {20, 1}, {0, 2}};
  // Press to press takes the two frames of the previous click plus the frames between. With 0
  // between that is 0.04 s and the count grows; with 5 it is 0.14 s and grows again; with 20 it is
  // 0.44 s, past the 0.3 s limit, and the count starts over at 1.
  for (const Case& c : cases) {
    world.Frames(c.framesBetween);
    world.input().ClickMouseButton(0);
    world.Frames(2);
    EXPECT_EQ(target->lastClickCount, c.expectedCount) << "after " << c.framesBetween << " frames";
  }
  // A finger's pointer goes with the finger: every tap is a first click.
  world.Click("Target");
  // This tap follows the first directly; the mouse would have reached a count of 2 here.
  world.Click("Target");
  EXPECT_EQ(target->lastClickCount, 1);
}

TEST(EventSystem, ADragPastTheThresholdDropsOnTheObjectUnderTheFinger) {
  testing::TestWorld world;
  UiTestScene ui(world);
  ui.Recorded("Source", {-200.f, 0.f}, {100.f, 100.f});
  auto slot = ui.Recorded("Slot", {200.f, 0.f}, {100.f, 100.f});
  world.Frame();
  // Seen from the centre, the finger goes from x = -200 to -100, 0, 100 and 200. The source spans
  // -250 to -150 and the slot 150 to 250, so the first step already leaves the source and just the
  // fourth lies on the slot. The release then sends the source an up and an end but no click,
  // because the press had turned into a drag.
  world.Drag("Source", {400.f, 0.f}, 4);
  // Each frame the finger moves 100 pixels: it leaves the source in the first (hover comes
  // before drag), reaches the slot in the last.
  EXPECT_THAT(ui.log, ElementsAre("Source:enter", "Source:down", "Source:potential", "Source:exit",
                                  "Source:begin", "Source:drag", "Source:drag", "Source:drag", "Slot:enter",
                                  "Source:drag", "Source:up", "Slot:drop", "Source:end", "Slot:exit"));
  // Below the threshold a move stays a press, and the release clicks.
  ui.log.clear();
  // A move of (5, 5) is about 7 pixels long, short enough that no begin or drag is sent.
  world.Drag("Slot", {5.f, 5.f}, 1);
  EXPECT_THAT(ui.log,
              ElementsAre("Slot:enter", "Slot:down", "Slot:potential", "Slot:up", "Slot:click", "Slot:exit"));
  (void)slot;
}

TEST(EventSystem, EnterAndExitFollowTheChainUpToTheCommonRoot) {
  testing::TestWorld world;
  UiTestScene ui(world);
  // The menu spans x from -200 to 200 around the centre and contains both children, so the finger
  // stays inside it throughout the move.
  auto menu = ui.Recorded("Menu", {0.f, 0.f}, {400.f, 200.f});
  ui.Recorded("Left", {-100.f, 0.f}, {100.f, 100.f}, menu->transform());
  ui.Recorded("Right", {100.f, 0.f}, {100.f, 100.f}, menu->transform());
  world.Frame();
  world.input().BeginTouch(0, kCentre + Vector2{-100.f, 0.f});
  world.Frame();
  // One step takes the finger from the middle of Left to the middle of Right. No frame sees it in
  // the gap between them, where the menu itself would be the object under the finger.
  world.input().MoveTouch(0, kCentre + Vector2{100.f, 0.f});
  world.Frame();
  world.Release();
  // The menu is entered once: moving between its children sends it no exit or enter. (The
  // 200-pixel move also drags the left child, and drops on the right one.)
  EXPECT_THAT(ui.log, ElementsAre("Left:enter", "Menu:enter", "Left:down", "Left:potential", "Left:exit",
                                  "Right:enter", "Left:begin", "Left:drag", "Left:up", "Right:drop",
                                  "Left:end", "Right:exit"));
}

TEST(EventSystem, HiddenCoveredBlockedAndDisabledWidgetsGetNothing) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the two arguments.
    void (*spoil)(UiTestScene&, Button&);
    bool clicked;
  };
  // The "plain" row is the control: it shows that the same scene does deliver a click, without
  // which the rows expecting none would prove nothing. The cover is created after the button on
  // the same canvas, so it lies on top of it and takes the hit.
  const Case cases[] = {
      {"plain", [](UiTestScene&, Button&) {}, true},
      {"hidden", [](UiTestScene&, Button& b) { b.sceneObject()->SetActive(false); }, false},
      {"covered",
       [](UiTestScene& ui, Button&) {
         (void)ui.Widget("Cover", {0.f, 0.f}, {300.f, 300.f});
       },
       false},
      {"group blocks raycasts",
       [](UiTestScene&, Button& b) {
         b.sceneObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       },
       false},
      {"not interactable", [](UiTestScene&, Button& b) { b.SetInteractable(false); }, false},
      {"group not interactable",
       [](UiTestScene&, Button& b) { b.sceneObject()->AddComponent<CanvasGroup>()->SetInteractable(false); },
       false},
      {"not a raycast target",
       [](UiTestScene&, Button& b) { b.GetComponent<Image>()->SetRaycastTarget(false); }, false},
      {"culled", [](UiTestScene&, Button& b) { b.GetComponent<CanvasRenderer>()->SetCull(true); }, false},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps one row's change from reaching the next.
    testing::TestWorld world;
    UiTestScene ui(world);
    auto button = ui.Widget("Button", {0.f, 0.f}, {100.f, 100.f}).Add<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The change is made before the first frame, so it is already in force when the press is
    // looked up.
    c.spoil(ui, *button);
    world.Frame();
    world.Click("Button");
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.what;
  }
}

TEST(EventSystem, HitsAreOrderedAcrossCanvasesAndCameras) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto makeCamera = [&](const char* name, float depth) {
    auto cam = world.Spawn(name, {0.f, 0.f, -10.f}).Add<Camera>();
    cam->depth = depth;
    return cam.component();
  };
  // The camera with the greater depth is expected first. Both stand at the same place and both
  // canvases use the same plane distance, so distance cannot decide the order between them.
  auto near = makeCamera("NearCamera", 5.f);
  auto far = makeCamera("FarCamera", 1.f);
  auto cameraCanvas = [&](const char* name, const Ref<Camera>& cam, int order) {
    auto c = world.Spawn(name).Rect().Add<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    c->SetPlaneDistance(5.f);
    c->SetSortingOrder(order);
    c.Add<GraphicRaycaster>();
    return c.component();
  };
  // The canvas of the lower camera gets the higher sorting order, 50 against 0. If sorting order
  // were compared before camera depth, FarCam would come ahead of NearCam and the test would fail.
  auto low = cameraCanvas("FarCanvas", far, 50);
  auto high = cameraCanvas("NearCanvas", near, 0);
  auto top = world.Spawn("TopOverlay").Rect().Add<Canvas>();
  top->SetSortingOrder(10);
  top.Add<GraphicRaycaster>();
  ui.Widget("Overlay0", {0.f, 0.f}, {100.f, 100.f});
  // The inner widget() call runs first and makes the parent, so this nests a child in a parent
  // that is itself a later sibling of Overlay0. The centre lies inside all three, which makes
  // their depth decide: child, parent, then Overlay0.
  ui.Widget("Overlay0Child", {0.f, 0.f}, {50.f, 50.f},
            ui.Widget("Overlay0Parent", {0.f, 0.f}, {80.f, 80.f}).transform());
  ui.Widget("Overlay10", {0.f, 0.f}, {100.f, 100.f}, top->transform());
  ui.Widget("FarCam", {0.f, 0.f}, {100.f, 100.f}, low->transform());
  ui.Widget("NearCam", {0.f, 0.f}, {100.f, 100.f}, high->transform());
  world.Frame();

  // The pointer is built by hand and given to RaycastAll directly, so the full hit list can be
  // read instead of just the object that would receive the events.
  PointerEventData pointer(ui.events.get());
  pointer.position = kCentre;
  std::vector<RaycastResult> hits;
  ui.events->RaycastAll(pointer, hits);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  // Overlays (no camera) by sorting order, deepest first within a canvas; camera canvases by
  // their camera's depth, then sorting order.
  EXPECT_THAT(names,
              ElementsAre("Overlay10", "Overlay0Child", "Overlay0Parent", "Overlay0", "NearCam", "FarCam"));
}

TEST(EventSystem, AWorldCanvasIsHitThroughAPerspectiveCamera) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto cam = world.Spawn("Main", {0.f, 0.f, -10.f}).Tag("MainCamera").Add<Camera>();
  cam->fieldOfView = 60.f;
  auto c = world.Spawn("WorldCanvas").Rect().Add<Canvas>();
  c->SetRenderMode(RenderMode::WorldSpace);
  c.Add<GraphicRaycaster>();
  // Placed after the mode change: a new canvas starts as an overlay over the screen.
  c.transform()->SetPosition({2.f, 1.f, 0.f});
  // With a scale of one, the sizes below are world units: the 2 by 2 panel covers x from 1 to 3
  // and y from 0 to 2.
  c.transform()->SetLocalScale(Vector3::one);
  static_cast<RectTransform*>(c.transform())->SetSizeDelta({4.f, 4.f});
  auto panel = ui.Widget("Panel", {0.f, 0.f}, {2.f, 2.f}, c.transform());
  world.Frame();
  // Projecting the panel's centre gives the pixel to point at, so the test does not depend on
  // working out the perspective by hand.
  const Vector3 screen = cam->WorldToScreenPoint({2.f, 1.f, 0.f});
  PointerEventData pointer(ui.events.get());
  pointer.position = {screen.x, screen.y};
  std::vector<RaycastResult> hits;
  ui.events->RaycastAll(pointer, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, panel.ref());
  // Along the camera's ray, which starts at the near plane (0.3 of the 10 in front).
  EXPECT_NEAR(hits[0].distance, Vector3(2.f, 1.f, 10.f).magnitude() * (1.f - 0.3f / 10.f), 1e-3f);
  // The camera stands at (0, 0, -10), so the panel's centre is offset by (2, 1, 10), about 10.247
  // long. Taking off the 3 percent in front of the near plane gives the distance of about 9.940
  // checked above.
  EXPECT_NEAR(hits[0].worldPosition.x, 2.f, 1e-3f);
  // The finger finds it too.
  world.Click("WorldCanvas/Panel");
  // At 60 degrees and a depth of 10, the 1080 pixels of height cover about 11.55 units, or some 94
  // pixels per unit. A shift of 400 pixels is more than four units, well past the panel and the
  // canvas around it.
  pointer.position = {screen.x + 400.f, screen.y};
  // The list still holds the earlier hit, so finding it empty also shows that RaycastAll clears it
  // first.
  ui.events->RaycastAll(pointer, hits);
  EXPECT_THAT(hits, IsEmpty());
}

TEST(EventSystem, PointerDownSelectsAndNavigationMovesTheSelection) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto a = ui.Widget("A", {-200.f, 0.f}, {100.f, 100.f}).Add<Button>();
  auto b = ui.Widget("B", {200.f, 0.f}, {100.f, 100.f}).Add<Button>();
  // The recorder sits on B alone, so the log shows what reaches B; A's state is read from the
  // event system.
  auto recorder = b.Add<EventRecorder>();
  recorder->log = &ui.log;
  Navigation nav;
  nav.mode = Navigation::Mode::Explicit;
  nav.selectOnRight = b.component();
  a->SetNavigation(nav);
  int clicksOfB = 0;
  b->onClick.AddListener([&] { ++clicksOfB; });
  world.Frame();
  world.Click("A");
  EXPECT_EQ(ui.events->currentSelectedGameObject(), a->sceneObject());
  EXPECT_TRUE(a->hasSelection());
  // A move to the right selects B; the stick held there repeats only after the delay.
  world.input().SetAxis("Horizontal", 1.f);
  world.Frame();
  EXPECT_EQ(ui.events->currentSelectedGameObject(), b->sceneObject());
  EXPECT_FALSE(a->hasSelection());
  // The stick is let go and a frame runs, so that no repeated move mixes with the submit and
  // cancel that follow.
  world.input().SetAxis("Horizontal", 0.f);
  world.Frame();
  // Submit on the selected button clicks it; cancel reaches its handlers.
  world.input().TapButton("Submit");
  world.input().TapButton("Cancel");
  world.Frames(2);
  EXPECT_EQ(clicksOfB, 1);
  // The log has no pointer events for B: its click was counted through onClick by the submit, not
  // by a pointer.
  EXPECT_THAT(ui.log, ElementsAre("B:select", "B:submit", "B:cancel"));
  // A press on nothing selectable clears the selection.
  world.input().TapTouch(1, {10.f, 10.f});
  world.Frames(2);
  EXPECT_EQ(ui.events->currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, NavigationRepeatsAfterTheDelayThenAtTheActionRate) {
  testing::TestWorld world;
  UiTestScene ui(world);
  // A chain of buttons to the right, each moving on to the next.
  std::vector<Ref<Button>> buttons;
  for (int i = 0; i < 12; ++i)
    buttons.push_back(ui.Widget("B" + std::to_string(i), {0.f, 0.f}, {1.f, 1.f}).Add<Button>());
  // The loop stops one short, so the last button has no right neighbour. Twelve buttons leave
  // plenty of room for the four moves expected below. Their positions do not matter, because the
  // neighbours are named explicitly.
  for (int i = 0; i + 1 < 12; ++i) {
    Navigation nav;
    nav.mode = Navigation::Mode::Explicit;
    nav.selectOnRight = buttons[static_cast<size_t>(i + 1)];
    buttons[static_cast<size_t>(i)]->SetNavigation(nav);
  }
  // Navigation starts from the selected object, so the first button is selected before the stick
  // is pushed.
  ui.events->SetSelectedGameObject(buttons[0]->sceneObject());
  auto index = [&] {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->sceneObject() == ui.events->currentSelectedGameObject()) return static_cast<int>(i);
    return -1;
  };
  world.Frame();  // the module becomes current
  world.input().SetAxis("Horizontal", 1.f);
  std::vector<int> steps;
  for (int f = 0; f < 40; ++f) {  // 0.8 s of frames of 0.02 s
    world.Frame();
    steps.push_back(index());
  }
  // First move at once, the second after 0.5 s, then one every 0.1 s.
  EXPECT_EQ(steps[0], 1);
  // The entry at index f is taken f * 0.02 s after the first move. Index 23 is 0.46 s, still
  // before the delay, and 27 is 0.54 s, just after it. Index 33 is 0.66 s and 39 is 0.78 s, one
  // repeat apart. The indices keep a little away from the exact times, so one frame of rounding
  // does not break the test.
  EXPECT_EQ(steps[23], 1);
  EXPECT_EQ(steps[27], 2);
  EXPECT_EQ(steps[30], 2);
  EXPECT_EQ(steps[33], 3);
  EXPECT_EQ(steps[39], 4);
}

TEST(EventSystem, SelectingWhileSelectingIsRefused) {
  testing::TestWorld world;
  UiTestScene ui(world);
  class Greedy : public Behaviour, public ISelectHandler {
   public:
    Ref<SceneObject> other;
    // Runs while the event system is still inside the outer SetSelectedGameObject call, which
    // makes this a nested selection.
    void OnSelect(BaseEventData&) override { EventSystem::current()->SetSelectedGameObject(other); }
  };
  auto a = world.Spawn("A").Add<Greedy>();
  auto b = world.Spawn("B");
  a->other = b.ref();
  ui.events->SetSelectedGameObject(a->sceneObject());
  // The outer selection stands and the nested one is dropped with a log entry. The flag has to be
  // down again afterwards, or later selections would be refused as well.
  EXPECT_EQ(ui.events->currentSelectedGameObject(), a->sceneObject());
  EXPECT_FALSE(ui.events->alreadySelecting());
  EXPECT_TRUE(world.log().Contains("while already selecting"));
}

TEST(EventSystem, BadTouchesNeverCrashTheModule) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto target = ui.Recorded("Target", {0.f, 0.f}, {100.f, 100.f});
  world.Frame();
  world.input().BeginTouch(3, {-500.f, 99999.f});  // off the screen
  // The same finger id begins again, now over the target. The empty log below shows that this does
  // not turn into a press on it.
  world.input().BeginTouch(3, kCentre);            // repeated
  world.input().EndTouch(42);                      // never began
  world.input().MoveTouch(43, kCentre);
  world.Frames(3);
  world.input().EndTouch(3);
  world.Frame();
  EXPECT_THAT(ui.log, IsEmpty());
  // An indirect touch is skipped.
  world.input().TapTouch(5, kCentre);
  world.Frame();
  (void)target;
}

// Handlers that tear things down in the middle of a dispatch.
class Wrecker : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  enum class What { Self, EventSystem, Canvas } what = What::Self;
  Ref<SceneObject> eventSystem;
  Ref<SceneObject> canvas;
  int clicks = 0;
  // DestroyImmediate acts inside this call, so the dispatcher returns to objects that are already
  // gone. Destroying the canvas takes this component with it, as Self does, so nothing after the
  // switch may touch a member.
  void OnPointerDown(PointerEventData&) override {
    switch (what) {
      case What::Self:
        Object::DestroyImmediate(sceneObject());
        break;
      case What::EventSystem:
        Object::DestroyImmediate(eventSystem.get());
        break;
      case What::Canvas:
        Object::DestroyImmediate(canvas.get());
        break;
    }
  }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST(EventSystem, AHandlerThatDestroysThingsDuringDispatchStopsTheEventsToThem) {
  for (auto what : {Wrecker::What::Self, Wrecker::What::EventSystem, Wrecker::What::Canvas}) {
    testing::TestWorld world;
    UiTestScene ui(world);
    auto w = ui.Widget("Wrecker", {0.f, 0.f}, {100.f, 100.f}).Add<Wrecker>();
    w->what = what;
    w->eventSystem = ui.events->sceneObject();
    w->canvas = ui.canvas->sceneObject();
    world.Frame();
    world.Click("Wrecker");
    // Further frames give the input module a chance to act on anything it still remembers of the
    // press.
    world.Frames(2);
    // No click reaches a destroyed object or comes from a destroyed event system; nothing
    // raised on the way.
    if (what == Wrecker::What::EventSystem) {
      // Destroying the event system leaves the wrecker alive, so its click count can be read; in
      // the other two cases the Ref itself turns false.
      ASSERT_TRUE(w.component());
      EXPECT_EQ(w->clicks, 0);
    } else {
      EXPECT_FALSE(w.component());
    }
    EXPECT_EQ(world.log().Count(LogType::Exception), 0u);
  }
}

TEST(EventSystem, NearestHandlerLookUpAndHierarchyDispatch) {
  testing::TestWorld world;
  std::vector<std::string> log;
  auto root = world.Spawn("Root").Add<EventRecorder>();
  root->log = &log;
  auto child = world.Spawn("Child");
  child.transform()->SetParent(root.transform());
  // The child has no handler of its own, so the look-up climbs to the root.
  EXPECT_EQ(EventDispatch::GetEventHandler<IPointerClickHandler>(child.object()), root->sceneObject());
  PointerEventData data;
  EXPECT_EQ(EventDispatch::ExecuteHierarchy(child.object(), data, &IPointerClickHandler::OnPointerClick),
            root->sceneObject());
  // Execute tries the given object and does not climb, so the same call that succeeded through the
  // hierarchy returns false here.
  EXPECT_FALSE(EventDispatch::Execute(child.object(), data, &IPointerClickHandler::OnPointerClick));
  root->SetEnabled(false);
  EXPECT_EQ(EventDispatch::GetEventHandler<IPointerClickHandler>(child.object()), nullptr);
  // One click in total: the look-ups run no handler, and the failed Execute did not reach the
  // root.
  EXPECT_THAT(log, ElementsAre("Root:click"));
}

TEST(EventSystem, TheMouseHoversClicksAndDrags) {
  testing::TestWorld world;
  UiTestScene ui(world);
  ui.Recorded("Target", {0.f, 0.f}, {100.f, 100.f});
  world.Frame();
  world.input().SetMousePosition(kCentre);
  world.Frame();
  world.input().ClickMouseButton(0);
  world.Frames(2);
  world.input().PressMouseButton(0);
  world.Frame();
  // The mouse moves 300 pixels while the target reaches 50 from its centre, so it exits first and
  // then the drag begins. The second press has no new enter because the mouse had stayed on the
  // target after the first click, and the release that ends the drag gives no click.
  world.input().SetMousePosition(kCentre + Vector2{300.f, 0.f});
  world.Frame();
  world.input().ReleaseMouseButton(0);
  world.Frame();
  EXPECT_THAT(ui.log, ElementsAre("Target:enter", "Target:down", "Target:potential", "Target:up",
                                  "Target:click", "Target:down", "Target:potential", "Target:exit",
                                  "Target:begin", "Target:drag", "Target:up", "Target:end"));
}

TEST(EventSystem, OnlyTheFirstEnabledEventSystemIsCurrent) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto second = world.Spawn("Second").Add<EventSystem>();
  EXPECT_EQ(EventSystem::current(), ui.events.get());
  // Disabling the current event system hands over to the one that was enabled after it.
  ui.events->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second.component().get());
  EXPECT_TRUE(EventSystem::Exists());
}

TEST(Joystick, ValuesFollowThePointerAndResetOnRelease) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto area = ui.Widget("Stick", {0.f, 0.f}, {400.f, 400.f});
  // The pad's half width of 100 pixels is the stick's full travel: an offset is divided by 100 to
  // give the value.
  auto pad = ui.Widget("Pad", {0.f, 0.f}, {200.f, 200.f}, area.transform());
  auto knob = ui.Widget("Knob", {0.f, 0.f}, {50.f, 50.f}, pad.transform());
  auto stick = area.Add<FixedJoystick>();
  stick->background = static_cast<RectTransform*>(pad.transform());
  stick->handle = static_cast<RectTransform*>(knob.transform());
  stick->deadZone = 0.2f;
  world.Frame();
  struct Case {
    Vector2 offset;
    Vector2 expected;
  };
  const Case cases[] = {
      {{50.f, 0.f}, {0.5f, 0.f}},
      {{0.f, -100.f}, {0.f, -1.f}},
      {{300.f, 400.f}, {0.6f, 0.8f}},  // beyond the pad: cut to length 1
      {{10.f, 10.f}, {0.f, 0.f}},      // within the dead zone
  };
  // The offset (50, 0) gives 0.5, not stretched to make up for the dead zone. The offset (300,
  // 400) gives (3, 4), of length 5, which is cut to (0.6, 0.8). The offset (10, 10) gives a length
  // of about 0.14, below 0.2, and so zero. Calling OnPointerDown directly lets an offset lie
  // outside the widget.
  for (const Case& c : cases) {
    PointerEventData e(ui.events.get());
    e.position = kCentre + c.offset;
    stick->OnPointerDown(e);
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f);
  }
  // Through the finger: held off centre, then released.
  world.input().BeginTouch(0, kCentre + Vector2{-80.f, 0.f});
  world.Frame();
  EXPECT_NEAR(stick->Horizontal(), -0.8f, 1e-5f);
  // The handle moves in pixels: -0.8 of the 100 pixel travel is -80.
  EXPECT_NEAR(static_cast<RectTransform*>(knob.transform())->anchoredPosition().x, -80.f, 1e-3f);
  world.Release();
  EXPECT_EQ(stick->Horizontal(), 0.f);
  EXPECT_EQ(static_cast<RectTransform*>(knob.transform())->anchoredPosition().x, 0.f);
  // A pointer-up made by game code resets it as well.
  PointerEventData held(ui.events.get());
  held.position = kCentre + Vector2{100.f, 0.f};
  stick->OnPointerDown(held);
  // The up event carries fresh data with no position, so the reset cannot depend on where the
  // pointer was.
  PointerEventData up(EventSystem::current());
  stick->OnPointerUp(up);
  EXPECT_EQ(stick->Direction().sqrMagnitude(), 0.f);
}

TEST(Joystick, FloatingAndDynamicPadsAppearUnderTheFingerAndFollowIt) {
  testing::TestWorld world;
  UiTestScene ui(world);
  auto area = ui.Widget("Area", {0.f, 0.f}, {800.f, 800.f});
  auto pad = ui.Widget("Pad", {0.f, 0.f}, {200.f, 200.f}, area.transform());
  auto stick = area.Add<DynamicJoystick>();
  stick->background = static_cast<RectTransform*>(pad.transform());
  world.Frames(2);
  // The pad stays hidden until a finger lands in the area, which is what catches the touch.
  EXPECT_FALSE(pad->sceneObject()->activeSelf());
  world.input().BeginTouch(0, kCentre + Vector2{100.f, 50.f});
  world.Frame();
  EXPECT_TRUE(pad->sceneObject()->activeSelf());
  auto* padRect = static_cast<RectTransform*>(pad.transform());
  EXPECT_NEAR(padRect->anchoredPosition().x, 100.f, 1e-3f);
  EXPECT_NEAR(padRect->anchoredPosition().y, 50.f, 1e-3f);
  // Three radii away: the pad follows by the two beyond the threshold, the stick is full on.
  world.input().MoveTouch(0, kCentre + Vector2{400.f, 50.f});
  world.Frame();
  EXPECT_NEAR(stick->Horizontal(), 1.f, 1e-5f);
  // The finger is 300 pixels from the pad's centre at 100. The pad's radius of 100 may remain
  // between them, so the pad moves by 200 and its centre ends at 300.
  EXPECT_NEAR(padRect->anchoredPosition().x, 300.f, 1e-3f);
  world.Release();
  EXPECT_FALSE(pad->sceneObject()->activeSelf());
  EXPECT_EQ(stick->Horizontal(), 0.f);
}

TEST(InputState, ButtonsByNameAreDownForOneFrame) {
  testing::TestWorld world;
  world.input().TapButton("Submit");
  world.Frame();
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  EXPECT_TRUE(Input::GetButton("Submit"));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  // The tap has ended by the second frame, so held is false while the released state shows for
  // this one frame.
  world.Frame();
  EXPECT_FALSE(Input::GetButton("Submit"));
  EXPECT_TRUE(Input::GetButtonUp("Submit"));
  world.Frame();
  EXPECT_FALSE(Input::GetButtonUp("Submit"));
  // Releasing a button that was not pressed must not produce a released state in the next frame.
  world.input().ReleaseButton("Never");  // ignored
  world.Frame();
  EXPECT_FALSE(Input::GetButtonUp("Never"));
}

}  // namespace
}  // namespace eng::test
