// Pulsing, the progress bar and the bounded content size fitter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiSystem.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/ContentSizeFitterMax.h"
#include "uitools/ProgressBar.h"
#include "uitools/UIPulsing.h"

namespace vexa::test {
namespace {

// Runs three widgets inside a small scene and compares the transforms they write with values
// worked out by hand. WidgetWorld supplies a root, and the widgets are built as its children, so a
// canvas group or layout group added to the root acts on them. FitterWorld adds a label with known
// layout sizes and a way to count layout rebuilds. Settings that matter on enabling are made while
// the object is inactive, and frames are then stepped to let the widget or the layout act.
struct WidgetWorld : UiToolsWorld {
  WidgetWorld() {
    Frame();
    root = Spawn("Root").Rect().ref();
  }
  eng::ObjectBuilder Child(const std::string& name) {
    return eng::ObjectBuilder(root.get()).Child(name).Rect();
  }
  eng::Ref<eng::SceneObject> root;
};

// The pulse at time t: around 2 (the x scale) by 5 %.
float Pulse(float t) {
  const float from = 2.f * (1.f - 0.05f);
  const float to = 2.f * (1.f + 0.05f);
  // The absolute sine swings between 0 and 1, so the scale runs from 1.9 to 2.1. At t = 0 it is
  // 1.9, and at t = pi / 6, where 3t is a quarter turn, it is 2.1.
  return from + (to - from) * std::min(std::fabs(eng::Mathf::Sin(t * 3.f)), 1.f);
}

TEST(UIPulsing, PulsesAroundTheXScaleOnItsClock) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    WidgetWorld world;
    auto object = world.Child("Badge");
    object.Scale({2.f, 3.f, 5.f});
    // Inactive while Unscaled is set, so the pulse is enabled with its clock already chosen and
    // the scale of 2, 3, 5 in place.
    object.Active(false);
    auto pulsing = object.Add<UIPulsing>().component();
    pulsing->Unscaled = unscaled;
    object.Active(true);
    // Both start outside the pulse's range on the wrong side, so the first frame replaces them.
    float low = 3.f, high = 0.f;
    for (int i = 0; i < 60; ++i) {
      // Halfway through, scaled time stops. The scaled pulse must then hold its value while the
      // unscaled one moves on.
      if (i == 30) world->SetTimeScale(0.f);
      world.Frame();
      const eng::Vector3 s = pulsing->transform()->localScale();
      const float t = unscaled ? eng::Time::unscaledTime() : eng::Time::time();
      // Only the x scale of 2 feeds the pulse: y follows x instead of its own 3, and z is 1
      // instead of 5.
      EXPECT_EQ(s, (eng::Vector3{Pulse(t), Pulse(t), 1.f})) << i;
      low = std::min(low, s.x);
      high = std::max(high, s.x);
    }
    EXPECT_GE(low, 1.9f);
    EXPECT_LE(high, 2.1f);
    EXPECT_GT(high - low, 0.1f);
    pulsing->SetEnabled(false);
    // Disabling brings back the whole scale from before, including the y and z that the pulse had
    // overwritten.
    EXPECT_EQ(pulsing->transform()->localScale(), (eng::Vector3{2.f, 3.f, 5.f}));
    world.Frames(2);
    EXPECT_EQ(pulsing->transform()->localScale(), (eng::Vector3{2.f, 3.f, 5.f}));
  }
}

TEST(UIPulsing, DestroyingItPutsTheScaleBack) {
  WidgetWorld world;
  auto object = world.Child("Badge");
  object.Scale({2.f, 2.f, 1.f});
  auto pulsing = object.Add<UIPulsing>().component();
  world.Frames(10);
  eng::Object::DestroyImmediate(pulsing.get());
  EXPECT_EQ(object.transform()->localScale(), (eng::Vector3{2.f, 2.f, 1.f}));
  // Cleared after the destruction, so the empty log below speaks for the later frames alone.
  world.log().Clear();
  world.Frames(3);
  EXPECT_EQ(object.transform()->localScale(), (eng::Vector3{2.f, 2.f, 1.f}));
  EXPECT_TRUE(world.log().AllTexts().empty());
}

TEST(UIPulsing, FollowsTheGroupsWhenAllowedTo) {
  for (bool canOverride : {false, true}) {
    SCOPED_TRACE(canOverride);
    WidgetWorld world;
    auto object = world.Child("Badge");
    object.Active(false);
    auto pulsing = object.Add<UIPulsing>().component();
    pulsing->CanCanvasOverride = canOverride;
    object.Active(true);
    auto group = world.root->AddComponent<eng::CanvasGroup>();
    group->SetInteractable(false);
    // No frame runs in between: the group's change reaches the pulse within the call. It must also
    // be heard while the pulse is disabled, or the next change could not enable it again.
    EXPECT_EQ(pulsing->enabled(), !canOverride);
    group->SetInteractable(true);
    EXPECT_TRUE(pulsing->enabled());
  }
}

TEST(ProgressBar, StandsAtItsFractionThroughTheAnchors) {
  WidgetWorld world;
  auto bar = world.Child("Bar").Add<ProgressBar>().component();
  eng::RectTransform& rect = *bar->rectTransform();
  // The x anchors start apart, at 0 and 1, to show that both move to 0.3, while the y anchors keep
  // their 0.25 and 0.75.
  rect.SetAnchors({0.f, 0.25f}, {1.f, 0.75f});
  bar->SetPercentage(0.3f);
  EXPECT_EQ(bar->Percentage(), 0.3f);
  EXPECT_EQ(rect.anchorMin(), (eng::Vector2{0.3f, 0.25f}));
  EXPECT_EQ(rect.anchorMax(), (eng::Vector2{0.3f, 0.75f}));
}

// The minimum of 120, preferred size of 350 and maximum of 200 all differ, so the resulting size
// tells which rule was used.
struct FitterWorld : WidgetWorld {
  FitterWorld() {
    auto object = Child("Label");
    content = object.Add<eng::LayoutElement>().component();
    content->SetMinWidth(120.f);
    content->SetMinHeight(120.f);
    content->SetPreferredWidth(350.f);
    content->SetPreferredHeight(350.f);
    fitter = object.Add<ContentSizeFitterMax>().component();
    fitter->SetMaxWidth(200);
    fitter->SetMaxHeight(200);
    rect = fitter->rectTransform();
  }
  [[nodiscard]] int Rebuilds() { return eng::UiSystem::Of(world()).layoutRebuildCount(); }
  eng::Ref<eng::LayoutElement> content;
  eng::Ref<ContentSizeFitterMax> fitter;
  eng::RectTransform* rect = nullptr;
};

TEST(ContentSizeFitterMax, SizesEachAxisByItsModeAndMaximum) {
  using Mode = ContentSizeFitterMax::FitMode;
  struct Case {
    Mode mode;
    int max;
    float size;
  };
  // Unconstrained gives the preferred 350 despite the maximum, and MinSize gives 120.
  // PreferredSize takes the smaller of preferred size and maximum: 200 for a maximum of 200, 350
  // for 400. A value outside the enum, here 7, is handled like PreferredSize.
  const Case cases[] = {
      {Mode::Unconstrained, 200, 350.f},  {Mode::MinSize, 200, 120.f},
      {Mode::PreferredSize, 200, 200.f},  {Mode::PreferredSize, 400, 350.f},
      {static_cast<Mode>(7), 200, 200.f},
  };
  for (int axis : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "axis " << axis << ", mode " << static_cast<int>(c.mode) << ", max " << c.max);
      FitterWorld world;
      if (axis == 0) {
        world.fitter->SetHorizontalFit(c.mode);
        world.fitter->SetMaxWidth(c.max);
      } else {
        world.fitter->SetVerticalFit(c.mode);
        world.fitter->SetMaxHeight(c.max);
      }
      world.Frame();
      EXPECT_EQ(axis == 0 ? world.rect->rect().width : world.rect->rect().height, c.size);
      // Both axes are reported as driven whatever the mode, including the axis this case did not
      // touch.
      EXPECT_EQ(world.fitter->tracker().DrivenOf(world.rect),
                eng::DrivenProperties::SizeDeltaX | eng::DrivenProperties::SizeDeltaY);
    }
  }
}

TEST(ContentSizeFitterMax, MarksItsLayoutOnEnableDisableAndTheSetters) {
  FitterWorld world;
  // Under a layout group, so that the disabled fitter's mark has a layout to reach.
  world.root->AddComponent<eng::VerticalLayoutGroup>();
  world.Frame();
  // The baseline is taken after a frame has settled the rebuilds caused by building the scene.
  int before = world.Rebuilds();
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before);  // nothing changes by itself

  world.fitter->SetMaxWidth(300);
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before + 1);

  // Disabling releases the driven properties at once, but the layout is rebuilt only in the next
  // frame.
  world.fitter->SetEnabled(false);
  EXPECT_TRUE(world.fitter->tracker().entries().empty());
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before + 2);
  world.fitter->SetMaxHeight(50);  // inactive: no mark
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before + 2);

  // Two changes, one rebuild: the setter marks nothing while the fitter is disabled, and enabling
  // it adds the single mark.
  world.fitter->SetVerticalFit(ContentSizeFitterMax::FitMode::PreferredSize);
  world.fitter->SetEnabled(true);
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before + 3);

  // Starting the routine rebuilds nothing by itself; the extra rebuild comes with the following
  // frame.
  auto routine = world.fitter->StartRoutine(world.fitter->RecalculateInNextFrame());
  EXPECT_EQ(world.Rebuilds(), before + 3);
  world.Frame();
  EXPECT_EQ(world.Rebuilds(), before + 4);
}

}  // namespace
}  // namespace vexa::test
