// Shared canvases, the canvas scaler and the shared event system.
#include <gtest/gtest.h>

#include "core/StartupTable.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/SharedEventSystem.h"

namespace vexa::test {
namespace {

// Checks how canvas requests are answered from shared lists, how a canvas gets its scale from the
// screen, and when the shared event system comes into being. Each test builds a UiToolsWorld,
// whose constructor resets the toolkit's static state, so canvases made for one test or case
// cannot satisfy a request in another. Get creates the singleton if needed, then either returns a
// recorded canvas or adds a clone beneath that singleton. The scaler is tested on objects kept
// inactive until they are configured, because enabling it is what writes to the canvas. The last
// test drives start-up through the world's boot hook.
TEST(SharedCanvases, RequestsWithTheSameSettingsShareACanvas) {
  struct Request {
    int layer;
    bool widthMatch;
    bool raycaster;
    int width;
    int height;
  };
  // The two kinds of canvas match requests differently. Overlay canvases are told apart by layer,
  // match mode, raycaster flag and size, while for screen space canvases a different raycaster
  // flag or size still yields the same canvas.
  struct Case {
    Request second;
    bool overlayShares;
    bool screenSpaceShares;
  };
  const Request first{3, true, true, 1366, 768};
  const Case cases[] = {
      {first, true, true},
      {{3, true, false, 1366, 768}, false, true},   // raycaster flag
      {{3, true, true, 800, 600}, false, true},     // size
      {{3, false, true, 1366, 768}, false, false},  // match mode
      {{4, true, true, 1366, 768}, false, false},   // layer
  };
  for (const Case& c : cases) {
    // A world per case keeps the lists empty at the start; otherwise a canvas left by an earlier
    // case could answer the second request and hide a mismatch.
    UiToolsWorld world;
    eng::Canvas* a =
        OverlayCanvas::Get(first.layer, first.widthMatch, first.raycaster, first.width, first.height);
    eng::Canvas* b = OverlayCanvas::Get(c.second.layer, c.second.widthMatch, c.second.raycaster,
                                        c.second.width, c.second.height);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a == b, c.overlayShares) << "overlay, layer " << c.second.layer;
    eng::Canvas* s =
        ScreenSpaceCanvas::Get(first.layer, first.widthMatch, first.raycaster, first.width, first.height);
    eng::Canvas* t = ScreenSpaceCanvas::Get(c.second.layer, c.second.widthMatch, c.second.raycaster,
                                            c.second.width, c.second.height);
    EXPECT_EQ(s == t, c.screenSpaceShares) << "screen space, layer " << c.second.layer;
    // The two kinds keep separate lists, so equal settings never make an overlay request and a
    // screen space request share.
    EXPECT_NE(a, s);
  }
}

TEST(SharedCanvases, ANewCanvasIsAScaledCloneUnderTheSingleton) {
  UiToolsWorld world;
  // The height of 0 is deliberate: it reaches the scaler as a reference of 1000 by 0, and the zero
  // is raised to the floor of 0.00001 checked below.
  eng::Canvas* canvas = OverlayCanvas::Get(7, false, true, 1000, 0);
  ASSERT_NE(canvas, nullptr);
  eng::SceneObject* o = canvas->sceneObject();
  EXPECT_TRUE(o->activeInHierarchy());
  // The requested layer 7 does not become the scene object's layer, which is 5; it becomes the
  // canvas's sorting order.
  EXPECT_EQ(o->layer(), 5);
  EXPECT_EQ(o->transform()->parent(), OverlayCanvas::Instance()->transform());
  EXPECT_EQ(canvas->renderMode(), eng::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_TRUE(o->GetComponent<UIGraphicRaycaster>());
  auto scaler = o->GetComponent<OptimizedCanvasScaler>();
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->referenceResolution().x, 1000.f);
  EXPECT_EQ(scaler->referenceResolution().y, 0.00001f);
  // Passing false for the width match gives a match value of 1, which scales by height alone.
  EXPECT_EQ(scaler->matchWidthOrHeight(), 1.f);
  // The template's canvas is hidden; the singleton made the shared event system.
  EXPECT_FALSE(OverlayCanvas::Instance()->CanvasTemplate->sceneObject()->activeSelf());
  EXPECT_TRUE(SharedEventSystem::Initialized());
  EXPECT_TRUE(eng::EventSystem::Exists());

  // Width and height are left to their defaults, and the recorded Width of 0 below shows what the
  // request stores for them.
  eng::Canvas* camera = ScreenSpaceCanvas::Get(2, true, false);
  EXPECT_EQ(camera->renderMode(), eng::RenderMode::ScreenSpaceCamera);
  EXPECT_FALSE(camera->worldCamera());
  world.Frame();  // the template's raycaster is destroyed at the end of the frame
  EXPECT_FALSE(camera->sceneObject()->GetComponent<UIGraphicRaycaster>());
  EXPECT_EQ(ScreenSpaceCanvas::canvases.back().Width, 0);
  EXPECT_FALSE(ScreenSpaceCanvas::canvases.back().UseRaycaster);
}

// Both lists must survive the destruction of a canvas they still hold, but they do so differently:
// the overlay list grows past the dead element, while the screen space list drops it.
TEST(SharedCanvases, DestroyedCanvasesAreReplaced) {
  UiToolsWorld world;
  eng::Canvas* overlay = OverlayCanvas::DefaultCanvas();
  EXPECT_EQ(overlay->sortingOrder(), 0);
  EXPECT_EQ(OverlayCanvas::DefaultCanvas(), overlay);
  // Immediate destruction makes the element dead before the next call; an ordinary destroy would
  // leave it alive until the end of the frame.
  eng::Object::DestroyImmediate(overlay->sceneObject());
  // The overlay list keeps the dead element and passes over it.
  eng::Canvas* again = OverlayCanvas::DefaultCanvas();
  EXPECT_NE(again, nullptr);
  // Two elements, the dead one and its replacement, show that a new canvas was added and not the
  // old pointer returned.
  EXPECT_EQ(OverlayCanvas::canvases.size(), 2u);

  eng::Canvas* screen = ScreenSpaceCanvas::DefaultCanvas();
  // The default canvases differ in order as well: 0 for overlay, 1000 for screen space.
  EXPECT_EQ(screen->sortingOrder(), 1000);
  eng::Object::DestroyImmediate(screen->sceneObject());
  EXPECT_NE(ScreenSpaceCanvas::DefaultCanvas(), nullptr);
  EXPECT_EQ(ScreenSpaceCanvas::canvases.size(), 1u);  // the dead one was pruned
}

TEST(SharedCanvases, ANewSingletonForgetsTheOldCanvases) {
  UiToolsWorld world;
  (void)OverlayCanvas::Get(0, true);
  // The canvases are children of the singleton, so destroying its object takes them along and
  // leaves the static list holding only dead elements.
  eng::Object::DestroyImmediate(OverlayCanvas::Instance()->sceneObject());
  EXPECT_FALSE(OverlayCanvas::Initialized());
  eng::Canvas* fresh = OverlayCanvas::Get(0, true);
  // A size of 1 means the list was emptied when the new singleton appeared. Had the dead element
  // merely been passed over, as in the previous test, the size would be 2.
  EXPECT_EQ(OverlayCanvas::canvases.size(), 1u);
  EXPECT_EQ(fresh->transform()->parent(), OverlayCanvas::Instance()->transform());
}

// ---------------------------------------------------------------- scaler

eng::ComponentBuilder<OptimizedCanvasScaler> Scaled(eng::testing::TestWorld& world, eng::RenderMode mode) {
  // The object starts inactive so that a test can set the reference, match and other fields before
  // the scaler is enabled and computes its factor.
  auto o = world.Spawn("Canvas").Rect().Active(false);
  o.Add<eng::Canvas>()->SetRenderMode(mode);
  return o.Add<OptimizedCanvasScaler>();
}

TEST(OptimizedCanvasScaler, ScalesTheReferenceToTheScreen) {
  struct Case {
    eng::RenderMode mode;
    eng::Vector2 reference;
    float match;
    float expected;
  };
  // The expected factors assume a 1920 by 1080 screen. They are close, about 1.40556 by width and
  // 1.40625 by height, but still much further apart than the tolerance of 1e-6, so a mix-up of the
  // axes fails.
  const float byWidth = 1920.f / 1366.f;
  const float byHeight = 1080.f / 768.f;
  // A match of 0 takes the width ratio and 1 the height ratio; 7 is treated as 1. At 0.5 the
  // ratios are averaged as base 2 logarithms, giving the square root of their product, about
  // 1.4059. The reference 960 by 1 gives 1920 / 960 = 2, as the height has no weight at match 0.
  // In world space the reference plays no part.
  const Case cases[] = {
      {eng::RenderMode::ScreenSpaceOverlay, {1366.f, 768.f}, 0.f, byWidth},
      {eng::RenderMode::ScreenSpaceOverlay, {1366.f, 768.f}, 1.f, byHeight},
      {eng::RenderMode::ScreenSpaceOverlay, {1366.f, 768.f}, 7.f, byHeight},  // clamped
      {eng::RenderMode::ScreenSpaceCamera,
       {1366.f, 768.f},
       0.5f,
       eng::Mathf::Pow(2.f, 0.5f * eng::Mathf::Log(byWidth, 2.f) + 0.5f * eng::Mathf::Log(byHeight, 2.f))},
      {eng::RenderMode::ScreenSpaceOverlay, {960.f, 1.f}, 0.f, 2.f},
      {eng::RenderMode::WorldSpace, {1366.f, 768.f}, 0.f, 0.25f},  // the dynamic pixels per unit
  };
  for (const Case& c : cases) {
    UiToolsWorld world;
    auto scaler = Scaled(world, c.mode);
    scaler->SetReferenceResolution(c.reference);
    scaler->SetMatchWidthOrHeight(c.match);
    scaler->SetDynamicPixelsPerUnit(0.25f);
    scaler->m_ReferencePixelsPerUnit = 64.f;
    // Activation enables the scaler, and that is when the canvas receives both values, so the
    // settings above must come first.
    scaler->sceneObject()->SetActive(true);
    auto canvas = scaler->GetComponent<eng::Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-6f) << "match " << c.match;
    EXPECT_EQ(canvas->referencePixelsPerUnit(), 64.f);
  }
}

TEST(OptimizedCanvasScaler, ReferenceComponentsBelowTheFloorKeepTheirSign) {
  UiToolsWorld world;
  auto scaler = Scaled(world, eng::RenderMode::ScreenSpaceOverlay);
  // The floor applies to the magnitude: -0.000001 becomes -0.00001, while -3 is large enough to
  // pass unchanged. Negative zero compares equal to zero, so it counts as positive.
  const struct {
    float in;
    float out;
  } cases[] = {{0.f, 0.00001f},       {-0.f, 0.00001f}, {-0.000001f, -0.00001f},
               {0.000009f, 0.00001f}, {-3.f, -3.f},     {0.00001f, 0.00001f}};
  for (const auto& c : cases) {
    scaler->SetReferenceResolution({c.in, c.in});
    EXPECT_EQ(scaler->referenceResolution().x, c.out) << c.in;
    EXPECT_EQ(scaler->referenceResolution().y, c.out) << c.in;
  }
}

TEST(OptimizedCanvasScaler, WritesOnlyChangedValuesAndOnlyWhenEnabled) {
  UiToolsWorld world;
  auto scaler = Scaled(world, eng::RenderMode::ScreenSpaceOverlay);
  scaler->SetReferenceResolution({1920.f, 1080.f});  // factor 1, as remembered at first
  auto canvas = scaler->GetComponent<eng::Canvas>();
  // The 3 is written behind the scaler's back. The scaler computes 1920 / 1920 = 1, finds it equal
  // to the factor it remembers, and so leaves the canvas alone.
  canvas->SetScaleFactor(3.f);
  canvas->SetReferencePixelsPerUnit(50.f);
  scaler->sceneObject()->SetActive(true);
  EXPECT_EQ(canvas->scaleFactor(), 3.f);
  EXPECT_EQ(canvas->referencePixelsPerUnit(), 50.f);
  // A new screen size counts only at the next enabling.
  world->platform().screen().SetSize(3840, 2160);
  world.Frames(2);
  EXPECT_EQ(canvas->scaleFactor(), 3.f);
  // Switching off and on makes the scaler compute again: 3840 / 1920 = 2 differs from the
  // remembered 1, so this time the canvas is written.
  scaler->SetEnabled(false);
  scaler->SetEnabled(true);
  EXPECT_EQ(canvas->scaleFactor(), 2.f);
  // A nested canvas is left to its root.
  auto nested = world.Spawn("Nested").Rect();
  // The parent is set before the canvas and scaler are added, so the canvas is already nested when
  // its scaler starts.
  nested.transform()->SetParent(canvas->transform(), false);
  nested.Add<eng::Canvas>();
  auto inner = nested.Add<OptimizedCanvasScaler>();
  EXPECT_EQ(nested->GetComponent<eng::Canvas>()->scaleFactor(), 2.f);
  (void)inner;
}

// ---------------------------------------------------------------- event system

TEST(SharedEventSystem, TheBootMakesThePersistentEventSystemAfterTheFirstScene) {
  UiToolsWorld world;
  // Starts as true so that the check below also fails if the scene callback never runs.
  bool existedDuringScene = true;
  world.RegisterScene("Boot", [&](eng::SceneBuilder&) { existedDuringScene = eng::EventSystem::Exists(); });
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  StartupTable table;
  table.Add("SharedEventSystem::Initilize",
            RuntimeInitializeMethodAttribute(RuntimeInitializeMethodAttribute::AfterSceneLoad, 0),
            &SharedEventSystem::Initilize);
  // The hook holds the table by reference, so the table must live until Boot has run it. Running
  // it at this stage puts the creation of the event system after the first scene's callback.
  world->AddStartupHook(eng::StartupStage::AfterFirstScene,
                        [&table] { table.Run(RuntimeInitializeMethodAttribute::AfterSceneLoad); });
  world->Boot("Boot");
  EXPECT_FALSE(existedDuringScene);
  ASSERT_TRUE(SharedEventSystem::Initialized());
  auto shared = SharedEventSystem::Instance();
  EXPECT_TRUE(shared->sceneObject()->IsPersistent());
  ASSERT_TRUE(shared->current);
  EXPECT_TRUE(shared->GetComponent<SharedInputModule>());
  world.Frame();
  EXPECT_EQ(eng::EventSystem::current(), shared->current.get());
  EXPECT_TRUE(dynamic_cast<SharedInputModule*>(eng::EventSystem::current()->currentInputModule()));
  // Changing scenes puts persistence to the test: the same instance must still be alive and
  // current two frames later.
  world->LoadScene("Next");
  world.Frames(2);
  EXPECT_TRUE(shared);
  EXPECT_EQ(eng::EventSystem::current(), shared->current.get());
}

}  // namespace
}  // namespace vexa::test
