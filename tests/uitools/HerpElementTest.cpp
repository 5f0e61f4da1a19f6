// The panel animator: poses of every kind, the show and hide sequences frame by frame, and
// what happens when a move is interrupted, stopped or its panel goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/HerpElement.h"
#include "uitools/OptimizedCanvasScaler.h"

namespace vexa::test {
namespace {

using Direction = HerpElement::Direction;
using Visibility = HerpElement::HerpStateChangeActionEnum;

// The ease with its 0.2 overshoot, as float arithmetic.
float Ease(float start, float end, float p) {
  // Expanded, the curve is 2.2v - 1.2v². It gives 0.8 at 0.5, peaks at about 1.0083 where v = 2.2
  // / 2.4 = 0.9167, and comes back to 1 at the end. The clamp keeps progress outside 0 to 1 at the
  // two end poses.
  const float v = std::clamp(p, 0.f, 1.f);
  return start + (end - start) * (v * (2.f - v) + 0.2f * v * (1.f - v));
}

// Gives null when the transform is not a RectTransform. The tests dereference the result at once,
// so pass only objects built with Rect().
eng::RectTransform* RectOf(const eng::Component& c) {
  return dynamic_cast<eng::RectTransform*>(c.transform());
}

// One snapshot of a panel together with the world's callback counters. The counters run on for the
// whole life of a PanelWorld, so an expected row holds totals and not what happened in that one
// step.
struct Frame {
  int shown = 0;   // show callbacks so far
  int hidden = 0;  // hide callbacks so far
  // Follows the last accepted call and not the pose: it turns true as soon as a show starts and
  // false as soon as a hide starts.
  bool visible = false;
  // 0 is the hidden pose and 1 the shown one. A hide counts down from where the panel is.
  float progress = 0.f;
  bool interactable = false;
  bool active = false;
};

// Used by the failure message in ExpectFrames, which prints both rows whole.
std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << "{shown " << f.shown << ", hidden " << f.hidden << ", visible " << f.visible << ", progress "
            << f.progress << ", interactable " << f.interactable << ", active " << f.active << "}";
}

// A world with one canvas and the counters that the callbacks raise. The tests make a panel with
// Panel(), start a move with one of the callbacks, and compare what Record() returns with a table
// through ExpectFrames().
struct PanelWorld : UiToolsWorld {
  PanelWorld() {
    Frame();  // the clocks hold a real delta from here on
    canvas = Spawn("Canvas").Rect().Add<eng::Canvas>().component();
  }

  eng::Ref<HerpElement> Panel(Direction kind = Direction::Scale, Visibility action = Visibility::Active,
                              float duration = 0.1f) {
    // The object stays inactive while the component is added and set up, so the activation at the
    // end already finds the kind, the action and the duration in place. With Visibility::Active
    // the panel then comes back inactive, which the first row of ShowThenHideFrameByFrame checks.
    auto object = eng::ObjectBuilder(canvas->sceneObject()).Child("Panel").Rect();
    object.Active(false);
    auto panel = object.Add<HerpElement>().component();
    panel->SetDirection(kind);
    panel->SetHerpStateChangeAction(action);
    panel->Duration = duration;
    object.Active(true);
    return panel;
  }

  HerpElement::Action OnShown() {
    // The callback holds a pointer to this world, so the world must outlive the move and must not
    // be copied or moved while one is pending.
    return [this] { ++shown; };
  }
  HerpElement::Action OnHidden() {
    return [this] { ++hidden; };
  }

  ::vexa::test::Frame Snap(const HerpElement& panel) const {
    // The group may be absent, and that counts as not interactable.
    const auto group = panel.GetComponent<eng::CanvasGroup>();
    return {shown,
            hidden,
            panel.isVisible(),
            panel.percentage(),
            group ? group->interactable() : false,
            panel.sceneObject()->activeSelf()};
  }

  // The state after the call that started a move, then after each of `frames` frames.
  std::vector<::vexa::test::Frame> Record(const HerpElement& panel, int frames, float dt = kFrameDelta) {
    // The result has frames + 1 rows, so Record(panel, 5) is compared with a table of six. The
    // type is written in full because Frame alone means the world's method inside this struct.
    std::vector<::vexa::test::Frame> out{Snap(panel)};
    for (int i = 0; i < frames; ++i) {
      Frame(dt);
      out.push_back(Snap(panel));
    }
    return out;
  }

  eng::Ref<eng::Canvas> canvas;
  int shown = 0;
  int hidden = 0;
};

// A size mismatch ends this helper but not the calling test, as ASSERT_EQ returns from the
// function it stands in. It also keeps the loop from reading past the shorter list.
void ExpectFrames(const std::vector<Frame>& actual, const std::vector<Frame>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    const Frame& a = actual[i];
    const Frame& e = expected[i];
    // Progress is a sum of float steps, so it gets a tolerance of 1e-5, while counts and flags
    // must match exactly. One combined check gives one message per wrong row, with both rows in
    // it.
    EXPECT_TRUE(a.shown == e.shown && a.hidden == e.hidden && a.visible == e.visible &&
                a.interactable == e.interactable && a.active == e.active &&
                std::fabs(a.progress - e.progress) < 1e-5f)
        << "step " << i << ": " << a << ", expected " << e;
  }
}

// Calls the pose function of each kind directly at four progress values, with no move running, and
// compares the pose with Ease() exactly.
TEST(HerpElement, PosesOfEveryKind) {
  struct Case {
    Direction kind;
    const char* name;
  };
  const Case kinds[] = {{Direction::Scale, "Scale"}, {Direction::Up, "Up"},       {Direction::Down, "Down"},
                        {Direction::Left, "Left"},   {Direction::Right, "Right"}, {Direction::Fall, "Fall"},
                        {Direction::Fade, "Fade"}};
  // 0.9167 is the peak of the ease, where an eased pose lies furthest past its end value.
  const float progress[] = {0.f, 0.5f, 0.9167f, 1.f};
  PanelWorld world;
  auto panel = world.Panel(Direction::Scale, Visibility::None);
  // Unequal components here and in the two lines below make a swapped axis show up as a wrong
  // number.
  panel->VisibleScale = {2.f, 3.f, 4.f};
  panel->VisiblePosition = {10.f, 20.f};
  panel->ReferenceResolution = {300.f, 200.f};
  eng::RectTransform& rect = *RectOf(*panel);
  for (const Case& c : kinds) {
    panel->SetDirection(c.kind);
    for (float p : progress) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << p);
      // Back to a neutral pose, so that a value left by the previous step cannot pass for a result
      // of this one.
      rect.SetLocalScale({1.f, 1.f, 1.f});
      rect.SetAnchoredPosition({0.f, 0.f});
      (panel.get()->*panel->currentAction())(p);
      const eng::Vector3 s = rect.localScale();
      const eng::Vector2 a = rect.anchoredPosition();
      switch (c.kind) {
        case Direction::Scale: {
          // At 0.5 the factor is 0.8, which gives the scale (1.6, 2.4, 3.2).
          const float h = Ease(0.f, 1.f, p);
          EXPECT_EQ(s, (eng::Vector3{2.f * h, 3.f * h, 4.f * h}));
          break;
        }
        case Direction::Up:
          // Starts one reference height above the visible position, at 20 + 200 = 220. At 0.5 the
          // remaining part is 0.2, so y is 20 + 40 = 60. At the peak it dips to about 18.3 before
          // it settles at 20.
          EXPECT_EQ(a, (eng::Vector2{10.f, 20.f + Ease(1.f, 0.f, p) * 200.f}));
          break;
        case Direction::Down:
          // The mirror of Up: y starts at 20 - 200 = -180 and is -20 at 0.5.
          EXPECT_EQ(a, (eng::Vector2{10.f, 20.f + Ease(-1.f, 0.f, p) * 200.f}));
          break;
        case Direction::Left:
          // Uses the reference width: x starts at 10 - 300 = -290 and is -50 at 0.5, while y stays
          // at the visible position.
          EXPECT_EQ(a, (eng::Vector2{10.f + Ease(-1.f, 0.f, p) * 300.f, 20.f}));
          break;
        case Direction::Right:
          // x starts at 10 + 300 = 310 and is 70 at 0.5.
          EXPECT_EQ(a, (eng::Vector2{10.f + Ease(1.f, 0.f, p) * 300.f, 20.f}));
          break;
        case Direction::Fall: {
          // Shrinks from ten times the size to 1, for instance 10 - 9 * 0.8 = 2.8 at 0.5. The
          // result is uniform and takes nothing from VisibleScale, which is (2, 3, 4) here.
          const float h = Ease(10.f, 1.f, p);
          EXPECT_EQ(s, (eng::Vector3{h, h, h}));
          break;
        }
        case Direction::Fade:
          // Alpha is the plain progress without the ease, so it does not pass 1 on the way.
          EXPECT_EQ(panel->GetComponent<eng::CanvasGroup>()->alpha(), p);
          break;
        default:
          break;
      }
    }
  }
  // The hidden and shown ends, and the overshoot just before the end.
  panel->SetDirection(Direction::Fall);
  panel->fall(0.f);
  EXPECT_EQ(rect.localScale(), (eng::Vector3{10.f, 10.f, 10.f}));
  panel->SetDirection(Direction::Scale);
  panel->scale(0.9167f);
  // About 2 * 1.0083 = 2.017, slightly larger than the visible scale.
  EXPECT_GT(rect.localScale().x, 2.f);
  panel->scale(1.f);
  EXPECT_EQ(rect.localScale(), (eng::Vector3{2.f, 3.f, 4.f}));
}

// The automatic kind compares the panel's position with the canvas's and picks a slide. The choice
// is read through currentAction(), so no move has to run.
TEST(HerpElement, ClosestEdgeChoosesASlideOnceAndKindsOutsideTheListScale) {
  struct Case {
    eng::Vector3 position;
    HerpElement::AnimationFunction expected;
  };
  // Up or down needs a vertical offset larger than the horizontal one. A tie such as (3, 3) or
  // (-3, 3) goes to the horizontal slide on its side, and a panel exactly at the centre goes
  // right.
  const Case cases[] = {
      {{0.f, 5.f, 0.f}, &HerpElement::upWithPosition},    {{0.f, -5.f, 0.f}, &HerpElement::downWithPosition},
      {{5.f, 1.f, 0.f}, &HerpElement::rightWithPosition}, {{-5.f, 1.f, 0.f}, &HerpElement::leftWithPosition},
      {{3.f, 3.f, 0.f}, &HerpElement::rightWithPosition}, {{-3.f, 3.f, 0.f}, &HerpElement::leftWithPosition},
      {{0.f, 0.f, 0.f}, &HerpElement::rightWithPosition},
  };
  PanelWorld world;
  // A canvas away from the origin shows that the offsets count from the canvas and not from the
  // world's zero point.
  world.canvas->transform()->SetPosition({100.f, 50.f, 0.f});
  auto panel = world.Panel(Direction::Scale, Visibility::None);
  for (const Case& c : cases) {
    panel->transform()->SetPosition(world.canvas->transform()->position() + c.position);
    // Set again for each case although the kind is the same, because setting it is what drops the
    // cached choice.
    panel->SetDirection(Direction::Auto_ClosestEdge);
    EXPECT_TRUE(panel->currentAction() == c.expected) << c.position.x << ", " << c.position.y;
  }
  // Cached: moving the element changes nothing until the kind is set again.
  panel->transform()->SetPosition(world.canvas->transform()->position() + eng::Vector3{0.f, 9.f, 0.f});
  // The last case left the panel at the canvas centre, which chose right. At (0, 9) a new choice
  // would be up, as the check after the next SetDirection shows.
  EXPECT_TRUE(panel->currentAction() == &HerpElement::rightWithPosition);
  panel->SetDirection(Direction::Auto_ClosestEdge);
  EXPECT_TRUE(panel->currentAction() == &HerpElement::upWithPosition);

  // Values that name no kind must still give a callable function, since the tests above call the
  // result without a check.
  for (int outside : {-1, 8, 99}) {
    panel->SetDirection(static_cast<Direction>(outside));
    EXPECT_TRUE(panel->currentAction() == &HerpElement::scale) << outside;
  }
}

// A vertical slide replaces its stored distance with the height of the scaled canvas, while a
// horizontal one leaves its own alone.
TEST(HerpElement, VerticalSlidesTravelTheScaledCanvasHeight) {
  PanelWorld world;
  world.canvas->sceneObject()->AddComponent<OptimizedCanvasScaler>();
  // The scaler needs a frame to size the canvas before the height can be read.
  world.Frame();
  const float height = RectOf(*world.canvas)->sizeDelta().y;
  ASSERT_GT(height, 0.f);
  ASSERT_NE(height, 768.f);  // scaled to the screen, not the reference

  // With a duration of 0 a show or hide completes inside the call, so the calls below can follow
  // each other without frames in between.
  auto up = world.Panel(Direction::Up, Visibility::Active, 0.f);
  up->ReferenceResolution = {40.f, 5.f};
  up->show();
  // The height replaces the stored 5, and the width of 40 stays.
  EXPECT_EQ(up->ReferenceResolution, (eng::Vector2{40.f, height}));
  // Only at the first show.
  up->ReferenceResolution.y = 7.f;
  up->hide();
  up->show();
  // A second lookup would have put the canvas height back in place of the 7.
  EXPECT_EQ(up->ReferenceResolution.y, 7.f);

  // Horizontal slides keep their stored distance; with 0 they do not move.
  auto left = world.Panel(Direction::Left, Visibility::None, 0.1f);
  // The reference resolution stays at its default of 0, so each pose is the visible position plus
  // the ease times 0.
  left->VisiblePosition = {3.f, 4.f};
  left->show();
  // Six frames cover the whole 0.1 s move.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(RectOf(*left)->anchoredPosition(), (eng::Vector2{3.f, 4.f}));
    world.Frame();
  }
  EXPECT_EQ(left->ReferenceResolution, (eng::Vector2{0.f, 0.f}));
}

// The canvas has no scaler here, so the height lookup fails. The failure is an error in the log
// and must not stop the show.
TEST(HerpElement, AVerticalSlideWithoutAScaledCanvasLogsItsObject) {
  PanelWorld world;
  auto down = world.Panel(Direction::Down, Visibility::Active, 0.f);
  // A nonzero height tells a kept value from one reset to 0.
  down->ReferenceResolution = {0.f, 50.f};
  down->show();
  bool logged = false;
  // The context is compared as well as the text, because the message itself does not name the
  // object.
  for (const eng::LogEntry& e : world.log().Entries())
    if (e.type == eng::LogType::Error && e.text == "Dont have parent : ")
      logged = e.context == down->sceneObject();
  EXPECT_TRUE(logged);
  EXPECT_EQ(down->ReferenceResolution.y, 50.f);
  EXPECT_TRUE(down->isVisible());
}

// Fixes the timing of a full cycle: the first step is taken inside the call itself, and the
// callback comes in the same frame as the end pose.
TEST(HerpElement, ShowThenHideFrameByFrame) {
  PanelWorld world;
  auto panel = world.Panel();
  ExpectFrames({world.Snap(*panel)}, {{0, 0, false, 0.f, false, false}});
  EXPECT_EQ(RectOf(*panel)->localScale(), (eng::Vector3{0.f, 0.f, 0.f}));

  panel->show(world.OnShown());
  // Read in the same frame as the show, so it is the delta that the first step used.
  const float step = eng::Time::unscaledDeltaTime() / 0.1f;
  // The show activates the inactive object at once. The row at 5 * step is still without a
  // callback, and the sixth step ends exactly at 1 and calls back.
  ExpectFrames(world.Record(*panel, 5), {{0, 0, true, step, true, true},
                                         {0, 0, true, 2 * step, true, true},
                                         {0, 0, true, 3 * step, true, true},
                                         {0, 0, true, 4 * step, true, true},
                                         {0, 0, true, 5 * step, true, true},
                                         {1, 0, true, 1.f, true, true}});
  EXPECT_EQ(RectOf(*panel)->localScale(), (eng::Vector3{1.f, 1.f, 1.f}));

  panel->hide(false, world.OnHidden());
  // Visibility and interactability go with the call, but the object stays active until the move
  // ends, or the panel would vanish at the first step.
  ExpectFrames(world.Record(*panel, 5), {{1, 0, false, 1.f - step, false, true},
                                         {1, 0, false, 1.f - 2 * step, false, true},
                                         {1, 0, false, 1.f - 3 * step, false, true},
                                         {1, 0, false, 1.f - 4 * step, false, true},
                                         {1, 0, false, 1.f - 5 * step, false, true},
                                         {1, 1, false, 0.f, false, false}});
  EXPECT_EQ(RectOf(*panel)->localScale(), (eng::Vector3{0.f, 0.f, 0.f}));
}

// Steps of exactly 1/8: 0.16 s at 0.02 s frames.
constexpr float kEighths = 0.16f;

// Interrupts a move three times. Each new move starts from the current progress and each
// interrupted one still owes its callback, which comes one frame later.
TEST(HerpElement, EachNewCallTakesOverTheRunningMoveAtNormalSpeed) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Scale, Visibility::Active, 0.f);
  panel->show();
  // The show above ran with a duration of 0 and is already complete, so the hide starts from
  // exactly 1 with steps of 0.125.
  panel->Duration = kEighths;
  panel->hide(false, world.OnHidden());
  ExpectFrames(world.Record(*panel, 3), {{0, 0, false, 0.875f, false, true},
                                         {0, 0, false, 0.75f, false, true},
                                         {0, 0, false, 0.625f, false, true},
                                         {0, 0, false, 0.5f, false, true}});
  // A show interrupting the hide starts from where it is; the hide's sequence ends at the next
  // frame, leaves the panel visible and calls back.
  panel->show(world.OnShown());
  // The call takes the first step, 0.5 + 0.125 = 0.625, and the next frame gives 0.75.
  ExpectFrames(world.Record(*panel, 1), {{0, 0, true, 0.625f, true, true}, {0, 1, true, 0.75f, true, true}});
  // A third call cancels the second run: the show finishes at the next frame with its own
  // callback, and the hide moves one step per frame, not two.
  panel->hide(false, world.OnHidden());
  // 0.75 - 0.125 = 0.625 in the call, then 0.5 in the next frame.
  ExpectFrames(world.Record(*panel, 1),
               {{0, 1, false, 0.625f, false, true}, {1, 1, false, 0.5f, false, true}});
  panel->show(world.OnShown());
  // The interrupted hide reports in the first frame, the show itself when it reaches 1. The last
  // row checks that nothing comes after that.
  ExpectFrames(world.Record(*panel, 4), {{1, 1, true, 0.625f, true, true},
                                         {1, 2, true, 0.75f, true, true},
                                         {1, 2, true, 0.875f, true, true},
                                         {2, 2, true, 1.f, true, true},
                                         {2, 2, true, 1.f, true, true}});
}

TEST(HerpElement, RepeatedCallsOnTheSameStateDoNothing) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Scale, Visibility::Active, kEighths);
  panel->hide(false, world.OnHidden());  // inactive: nothing
  // Activating the object by hand does not show the panel, so the hide below still has nothing to
  // do.
  panel->sceneObject()->SetActive(true);
  panel->hide(false, world.OnHidden());  // not visible: nothing
  world.Frames(2);
  ExpectFrames({world.Snap(*panel)}, {{0, 0, false, 0.f, false, true}});
  panel->show(world.OnShown());
  // The show steps once in the call and reaches 1 after seven frames, so the eighth is spare.
  world.Frames(8);
  panel->show(world.OnShown());  // visible: nothing, no callback
  world.Frames(2);
  ExpectFrames({world.Snap(*panel)}, {{1, 0, true, 1.f, true, true}});
  panel->SetEnabled(false);
  panel->hide(false, world.OnHidden());  // disabled: nothing
  world.Frames(2);
  ExpectFrames({world.Snap(*panel)}, {{1, 0, true, 1.f, true, true}});
}

// show() activates the object before it finds out that the component is disabled, so the object
// ends up active with the panel still hidden.
TEST(HerpElement, ShowOnADisabledComponentActivatesAndLogs) {
  PanelWorld world;
  auto panel = world.Panel();
  panel->SetEnabled(false);
  panel->show(world.OnShown());
  world.Frames(8);
  EXPECT_TRUE(panel->sceneObject()->activeSelf());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(world.shown, 0);
  // The same call also leaves a message, unlike hide(), which returns silently on a disabled panel
  // in the test above.
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "Cannot show herp element because not enabled"));
  // The hide's error only comes from its sequence, which a disabled component never starts.
  (void)panel->HideAsync(std::nullopt, world.OnHidden());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "Cannot hide herp element because not enabled"));
  EXPECT_EQ(world.hidden, 0);
}

// Breaks off a show halfway with an instant hide, once for each way of hiding. Only
// Visibility::Active switches the object off.
TEST(HerpElement, AnInstantHideShowsTheHiddenStateAtOnce) {
  struct Case {
    Visibility action;
    bool active;
    eng::Vector3 scale;
  };
  const Case cases[] = {
      {Visibility::None, true, {0.f, 0.f, 0.f}},
      {Visibility::Active, false, {0.f, 0.f, 0.f}},
      {Visibility::Scale, true, {0.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    PanelWorld world;
    auto panel = world.Panel(Direction::Scale, c.action, kEighths);
    panel->sceneObject()->SetActive(true);
    panel->show(world.OnShown());
    // One step in the call and two frames bring the show to 0.375.
    world.Frames(2);
    panel->hide(true, world.OnHidden());
    // The cancelled show still ends its sequence, with its callback, at the next frame.
    std::vector<Frame> expected(10, {1, 0, false, 0.f, false, c.active});
    // The first row is taken before the cancelled show has reported. The hidden count stays 0 in
    // all ten rows: an instant hide of a running show does not call its own callback.
    expected[0].shown = 0;
    // The broken-off show had five steps left, so nine frames are enough to reveal one that still
    // ran.
    ExpectFrames(world.Record(*panel, 9), expected);
    EXPECT_EQ(panel->transform()->localScale(), c.scale);
  }
}

// Two ways to end a move early: deactivation jumps to the end of the move, forceStop() freezes it
// where it is. Either way the callback follows.
TEST(HerpElement, DeactivationMidMoveLeavesTheEndPoseAndTheSequenceFinishes) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Right, Visibility::None, kEighths);
  panel->ReferenceResolution = {80.f, 0.f};
  panel->sceneObject()->SetActive(true);
  panel->show(world.OnShown());
  world.Frames(2);
  panel->sceneObject()->SetActive(false);
  // From progress 0.375 the panel jumps to its visible position. The distance of 80 makes a pose
  // left halfway easy to tell from it.
  EXPECT_EQ(RectOf(*panel)->anchoredPosition(), (eng::Vector2{0.f, 0.f}));
  ExpectFrames(
      world.Record(*panel, 2),
      {{0, 0, true, 1.f, true, false}, {1, 0, true, 1.f, true, false}, {1, 0, true, 1.f, true, false}});
  // forceStop leaves the pose where it is; the sequence still ends.
  panel->sceneObject()->SetActive(true);
  panel->hide(false, world.OnHidden());
  world.Frame();
  // The hide went from 1 to 0.875 in the call and to 0.75 in the frame, so the panel is part of
  // the way out.
  const eng::Vector2 stopped = RectOf(*panel)->anchoredPosition();
  panel->forceStop();
  world.Frames(3);
  EXPECT_EQ(RectOf(*panel)->anchoredPosition(), stopped);
  EXPECT_EQ(world.hidden, 1);
  // Still the progress at the stop, three frames later.
  EXPECT_NEAR(panel->percentage(), 0.75f, 1e-6f);
}

// A zero, negative or NaN duration completes inside the call, with the callback, so the state is
// checked before any frame has passed.
TEST(HerpElement, NoPositiveDurationCompletesInTheFirstStep) {
  for (float duration : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(duration);
    PanelWorld world;
    // Dividing this delta by a duration of 0 would give NaN, so the end state cannot come from the
    // usual step.
    world.Frame(0.f);  // a zero real delta
    auto panel = world.Panel(Direction::Scale, Visibility::Active, duration);
    panel->show(world.OnShown());
    ExpectFrames({world.Snap(*panel)}, {{1, 0, true, 1.f, true, true}});
    panel->hide(false, world.OnHidden());
    ExpectFrames({world.Snap(*panel)}, {{1, 1, false, 0.f, false, false}});
  }
}

// Unlike Panel(), this leaves the object inactive after the setup, so show() brings its first
// activation. That must not undo the step taken in the call.
TEST(HerpElement, ANeverActivatedElementShows) {
  PanelWorld world;
  auto object = eng::ObjectBuilder(world.canvas->sceneObject()).Child("Dialog").Rect();
  object.Active(false);
  auto panel = object.Add<HerpElement>().component();
  panel->Duration = kEighths;
  panel->show(world.OnShown());
  ExpectFrames(world.Record(*panel, 8), {{0, 0, true, 0.125f, true, true},
                                         {0, 0, true, 0.25f, true, true},
                                         {0, 0, true, 0.375f, true, true},
                                         {0, 0, true, 0.5f, true, true},
                                         {0, 0, true, 0.625f, true, true},
                                         {0, 0, true, 0.75f, true, true},
                                         {0, 0, true, 0.875f, true, true},
                                         {1, 0, true, 1.f, true, true},
                                         {1, 0, true, 1.f, true, true}});
}

TEST(HerpElement, MovesOnRealTimeAtTimeScaleZero) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Scale, Visibility::Active, kEighths);
  world->SetTimeScale(0.f);
  panel->show(world.OnShown());
  // The step in the call plus seven frames make the eight steps of 1/8.
  world.Frames(7);
  EXPECT_EQ(world.shown, 1);
  EXPECT_EQ(panel->percentage(), 1.f);
}

// A panel destroyed in mid-move drops its callback and logs nothing, where a merely deactivated
// one still calls back.
TEST(HerpElement, ADestroyedPanelsMoveEndsQuietly) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Scale, Visibility::Active, kEighths);
  panel->show(world.OnShown());
  world.Frame();
  eng::Object::Destroy(panel->sceneObject());
  // Cleared so that the last check sees what the move logs after the destruction. Ten frames are
  // more than the move had left.
  world.log().Clear();
  world.Frames(10);
  EXPECT_FALSE(panel);
  EXPECT_EQ(world.shown, 0);
  EXPECT_TRUE(world.log().AllTexts().empty());
}

// A copy takes over the settings but not the running state: it starts at progress 0 although the
// original is fully shown.
TEST(HerpElement, ACopyOfAShownPanelStartsHidden) {
  PanelWorld world;
  auto panel = world.Panel(Direction::Fade, Visibility::Scale, kEighths);
  panel->VisiblePosition = {1.f, 2.f};
  panel->sceneObject()->SetActive(true);
  panel->show();
  world.Frames(9);
  ASSERT_TRUE(panel->isVisible());
  auto copyObject =
      world->Instantiate(eng::Ref<eng::SceneObject>(panel->sceneObject()), world.canvas->transform());
  auto copy = copyObject->GetComponent<HerpElement>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->direction(), Direction::Fade);
  EXPECT_EQ(copy->HerpStateChangeAction(), Visibility::Scale);
  EXPECT_EQ(copy->Duration, kEighths);
  EXPECT_EQ(copy->VisiblePosition, (eng::Vector2{1.f, 2.f}));
  EXPECT_FALSE(copy->isVisible());
  EXPECT_EQ(copy->percentage(), 0.f);
  // The zero scale comes from the Visibility::Scale action and the zero alpha below from the Fade
  // kind, so both have to be applied to the copy.
  EXPECT_EQ(copy->transform()->localScale(), (eng::Vector3{0.f, 0.f, 0.f}));
  EXPECT_EQ(copyObject->GetComponent<eng::CanvasGroup>()->alpha(), 0.f);
  // The copy moves on its own; the original stays shown.
  copy->show(world.OnShown());
  world.Frames(8);
  EXPECT_EQ(world.shown, 1);
  EXPECT_EQ(copyObject->GetComponent<eng::CanvasGroup>()->alpha(), 1.f);
  EXPECT_EQ(panel->percentage(), 1.f);
}

// The editor reset takes the current anchored position as the visible one and the resolution from
// the canvas's scaler, so both are set to values that no default would give.
TEST(HerpElement, EditorResetTakesThePoseAndTheScalersResolution) {
  PanelWorld world;
  auto scaler = world.canvas->sceneObject()->AddComponent<OptimizedCanvasScaler>();
  scaler->SetReferenceResolution({1280.f, 720.f});
  auto panel = world.Panel(Direction::Up, Visibility::None);
  RectOf(*panel)->SetAnchoredPosition({12.f, -34.f});
  panel->OnEditorReset();
  EXPECT_EQ(panel->VisiblePosition, (eng::Vector2{12.f, -34.f}));
  EXPECT_EQ(panel->ReferenceResolution, (eng::Vector2{1280.f, 720.f}));
  EXPECT_TRUE(panel->State());
}

}  // namespace
}  // namespace vexa::test
