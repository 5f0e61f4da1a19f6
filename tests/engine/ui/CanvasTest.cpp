// Canvases, UI groups and graphics: placement of root canvases and mapping on each render
// mode, the UI steps and their order, draw depth and its timing, the per-canvas registry,
// colour cross-fades and interactability through groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Checks the axes separately, so a failure shows which one is off.
void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-2f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

// A canvas with one 200 x 100 image at anchored position (100, 50).
struct CanvasFixture {
  // Declared first, so it is destroyed last and the references below never outlive the world.
  testing::TestWorld world;
  Ref<Canvas> canvas;
  Ref<Image> image;
  CanvasFixture() {
    canvas = world.Spawn("Canvas").Add<Canvas>();
    auto child = world.Spawn("Image").Add<Image>();
    child.transform()->SetParent(canvas->transform(), false);
    image = child;
    // Size and position are set after parenting, so they are the final values relative to the
    // canvas.
    image->rectTransform()->SetSizeDelta({200.f, 100.f});
    image->rectTransform()->SetAnchoredPosition({100.f, 50.f});
  }
};

TEST(Canvas, AnOverlayCanvasCoversTheScreenAtItsScaleFactor) {
  CanvasFixture f;
  RectTransform* rt = f.canvas->rectTransform();
  // Only a Canvas was added, so the RectTransform must have come with it.
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->rect().width, 1920.f);
  EXPECT_EQ(rt->position(), Vector3(960.f, 540.f, 0.f));
  // The canvas is centred at (960, 540), and the offset of (100, 50) puts the image's centre at
  // (1060, 590).
  EXPECT_TRUE(f.image->rectTransform()->ContainsScreenPoint({1060.f, 590.f}, nullptr));
  // Half the size added to that centre gives the corner (1160, 640); this point is one pixel
  // inside it on both axes.
  EXPECT_TRUE(f.image->rectTransform()->ContainsScreenPoint({1159.f, 639.f}, nullptr));
  f.canvas->SetScaleFactor(2.f);
  // The scale factor divides the rect and multiplies the transform: 960 units at scale 2 still
  // cover 1920 pixels.
  EXPECT_EQ(rt->rect().width, 960.f);
  EXPECT_EQ(rt->localScale(), Vector3(2.f, 2.f, 2.f));
  // Twice as large and twice as far from the centre on screen.
  EXPECT_TRUE(f.image->rectTransform()->ContainsScreenPoint({960.f + 200.f + 199.f, 540.f + 100.f}, nullptr));
  // At scale 2 half the image's width is 200 pixels, so 199 from its centre hits and 201 misses.
  EXPECT_FALSE(
      f.image->rectTransform()->ContainsScreenPoint({960.f + 200.f + 201.f, 540.f + 100.f}, nullptr));
  // A new screen size is taken at phase 10.
  f.world->platform().screen().SetSize(1280, 720);
  f.world.Frame();
  // 1280 pixels at scale 2 leave 640 units.
  EXPECT_EQ(rt->rect().width, 640.f);
}

TEST(Canvas, ACameraCanvasCoversTheViewAtItsPlaneDistance) {
  CanvasFixture f;
  // Seen from z = -10, a plane distance of 10 puts the canvas at z = 0.
  auto cam = f.world.Spawn("Cam", {0.f, 0.f, -10.f}).Add<Camera>();
  f.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  // Without a camera it acts as an overlay canvas.
  EXPECT_EQ(f.canvas->viewCamera(), nullptr);
  EXPECT_EQ(f.canvas->rectTransform()->position(), Vector3(960.f, 540.f, 0.f));
  f.canvas->SetPlaneDistance(10.f);
  f.canvas->SetWorldCamera(cam.component());
  EXPECT_EQ(f.canvas->viewCamera(), cam.component().get());
  const Vector3 p = f.canvas->rectTransform()->position();
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
  // The canvas's top edge is at the top of the view.
  const auto corners = f.canvas->rectTransform()->GetWorldCorners();
  // Half the view's height at distance 10 is 10 * tan(30°), about 5.77, which belongs to a
  // vertical field of view of 60 degrees.
  EXPECT_NEAR(corners[1].y, 10.f * Mathf::Tan(30.f * Mathf::Deg2Rad), 1e-3f);
  // The image is hit where the camera shows it.
  Camera* c = cam.component().get();
  const Vector2 centre = RectTransform::WorldToScreenPoint(c, f.image->rectTransform()->position());
  // This is the same pixel as on the overlay canvas: the mode moves the canvas in the world but
  // keeps its layout on the screen.
  ExpectNear(centre, {1060.f, 590.f}, 0.05f);
  EXPECT_TRUE(f.image->rectTransform()->ContainsScreenPoint(centre, c));
  // The image runs from 960 to 1160 across, so x = 950 is just left of it.
  EXPECT_FALSE(f.image->rectTransform()->ContainsScreenPoint({950.f, 540.f}, c));
}

TEST(Canvas, AWorldCanvasIsPlacedLikeAnyObject) {
  CanvasFixture f;
  auto cam = f.world.Spawn("Cam").Add<Camera>();
  f.canvas->SetRenderMode(RenderMode::WorldSpace);
  f.canvas->SetWorldCamera(cam.component());
  RectTransform* rt = f.canvas->rectTransform();
  // In this mode size, position and scale belong to the caller. The frame below must not replace
  // them with values taken from the screen.
  rt->SetSizeDelta({400.f, 300.f});
  rt->SetPosition({5.f, 0.f, 20.f});
  // At this scale 400 x 300 units measure 4 x 3 in the world.
  rt->SetLocalScale({0.01f, 0.01f, 0.01f});
  f.world.Frame();
  EXPECT_EQ(rt->position(), Vector3(5.f, 0.f, 20.f));
  const Vector2 screen =
      RectTransform::WorldToScreenPoint(cam.component().get(), f.image->rectTransform()->position());
  Vector2 local;
  // Projecting the image's position to the screen and back must end at the image's own origin.
  ASSERT_TRUE(f.image->rectTransform()->ScreenPointToLocalPoint(screen, cam.component().get(), local));
  ExpectNear(local, Vector2::zero, 0.05f);
}

TEST(Canvas, AZeroScreenOrReferenceGivesAFiniteScale) {
  CanvasFixture f;
  // With the reference set to zero as well, a plain ratio would be 0 / 0, which is NaN. A scale of
  // zero would be no better, as the canvas size is divided by it.
  f.world->platform().screen().SetSize(0, 0);
  auto scaler = f.canvas->sceneObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2::zero;
  scaler->matchWidthOrHeight = 0.5f;
  f.world.Frames(2);
  EXPECT_TRUE(std::isfinite(f.canvas->scaleFactor()));
  EXPECT_GT(f.canvas->scaleFactor(), 0.f);
  const Rect r = f.canvas->rectTransform()->rect();
  EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height));
  EXPECT_THROW(f.canvas->SetScaleFactor(std::nanf("")), ArgumentError);
  EXPECT_EQ(CanvasScaler::ScaleForScreen({1366.f, 768.f}, {1366.f, 768.f}, 0.f), 1.f);
  // A match of 0 takes the ratio of the widths, 1920 / 960 = 2, and a match of 1 that of the
  // heights, 1080 / 1080 = 1.
  EXPECT_NEAR(CanvasScaler::ScaleForScreen({1920.f, 1080.f}, {960.f, 1080.f}, 0.f), 2.f, 1e-5f);
  EXPECT_NEAR(CanvasScaler::ScaleForScreen({1920.f, 1080.f}, {960.f, 1080.f}, 1.f), 1.f, 1e-5f);
}

TEST(Canvas, NestedCanvasesFollowTheirRoot) {
  CanvasFixture f;
  auto inner = f.world.Spawn("Inner").Add<Canvas>();
  inner.transform()->SetParent(f.canvas->transform(), false);
  f.canvas->SetSortingOrder(5);
  f.canvas->SetScaleFactor(1.5f);
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), f.canvas.get());
  // Without an override the nested canvas reports the order of its root, and its own order counts
  // only once overriding is on.
  EXPECT_EQ(inner->sortingOrder(), 5);
  EXPECT_EQ(inner->scaleFactor(), 1.5f);
  inner->SetOverrideSorting(true);
  inner->SetSortingOrder(9);
  EXPECT_EQ(inner->sortingOrder(), 9);
  // The inner canvas is a sibling of the image and not an ancestor, so the search upwards finds
  // the outer one.
  EXPECT_EQ(Canvas::FindNearest(f.image->transform()), f.canvas);
  f.world.Frame();
  // The render order is a rank among the canvases, 0 and then 1, and not the sorting orders 5 and
  // 9 it follows from.
  EXPECT_EQ(f.canvas->renderOrder(), 0);
  EXPECT_EQ(inner->renderOrder(), 1);
}

// ---------------------------------------------------------------- UI steps

std::vector<std::string>& Log() {
  // The log is shared by all probes and outlives each test, so a test has to clear it before it
  // records.
  static std::vector<std::string> log;
  return log;
}

// Writes each UI callback into the shared log as label and step, which makes the order across
// objects visible in one list. The label is set only after the component has been added, so
// anything logged during the adding has an empty label; the tests clear the log once the setup is
// done.
class StepProbe : public Behaviour {
 public:
  std::string label;

 protected:
  void OnGroupStateChanged() override { Log().push_back(label + ".Group"); }
  void OnBeforeParentChanged() override { Log().push_back(label + ".BeforeParent"); }
  void OnParentChanged() override { Log().push_back(label + ".Parent"); }
  void OnCanvasParentChanged() override { Log().push_back(label + ".Canvas"); }
};

TEST(UiSteps, ReParentingRunsEachStepOverTheSubtreeInOrder) {
  Log().clear();
  testing::TestWorld world;
  auto a = world.Spawn("A").Add<StepProbe>();
  a->label = "A";
  auto b = world.Spawn("B").Add<StepProbe>();
  b->label = "B";
  b.transform()->SetParent(a.transform());
  // Drops what the setup logged, such as the parenting of B under A.
  Log().clear();
  auto target = world.Spawn("Target");
  a.transform()->SetParent(target.transform());
  // One step runs over the whole subtree, parent before child, before the next step starts. Code
  // in OnParentChanged can therefore count on every active object below having had
  // OnBeforeParentChanged.
  EXPECT_THAT(Log(), ElementsAre("A.BeforeParent", "B.BeforeParent", "A.Parent", "B.Parent", "A.Canvas",
                                 "B.Canvas", "A.Group", "B.Group"));
  // The same parent again is no change; inactive objects get nothing.
  Log().clear();
  a.transform()->SetParent(target.transform());
  b->sceneObject()->SetActive(false);
  a.transform()->SetParent(nullptr);
  // B is inactive by now and stays silent, both when it is switched off and when its parent moves.
  // Moving to no parent at all is still a change for A.
  EXPECT_THAT(Log(), ElementsAre("A.BeforeParent", "A.Parent", "A.Canvas", "A.Group"));
}

TEST(UiSteps, GroupsAndCanvasesTellTheSubtreeWhenTheyChange) {
  Log().clear();
  testing::TestWorld world;
  auto root = world.Spawn("Root");
  auto leaf = world.Spawn("Leaf").Add<StepProbe>();
  leaf->label = "Leaf";
  leaf.transform()->SetParent(root.transform());
  Log().clear();
  auto group = root->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  group->SetInteractable(false);  // no change, no step
  group->SetAlpha(0.5f);
  group->SetEnabled(false);
  // The four entries come from adding the group, the first change of interactable, the alpha and
  // the disabling.
  EXPECT_THAT(Log(), ElementsAre("Leaf.Group", "Leaf.Group", "Leaf.Group", "Leaf.Group"));
  Log().clear();
  auto canvas = root->AddComponent<Canvas>();
  canvas->SetEnabled(false);
  // One entry comes from adding the canvas and one from disabling it.
  EXPECT_THAT(Log(), ElementsAre("Leaf.Canvas", "Leaf.Canvas"));
}

TEST(CanvasGroup, InteractionAndAlphaPropagateDownToAGroupThatIgnoresItsParents) {
  testing::TestWorld world;
  auto top = world.Spawn("Top").Add<CanvasGroup>();
  auto middle = world.Spawn("Middle").Add<CanvasGroup>();
  middle.transform()->SetParent(top.transform());
  auto button = world.Spawn("Button").Add<Button>();
  button.transform()->SetParent(middle.transform());
  EXPECT_TRUE(button->IsInteractable());
  top->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  // The search up from the button now ends at the middle group, so the flag on the top one no
  // longer reaches it.
  middle->SetIgnoreParentGroups(true);
  EXPECT_TRUE(button->IsInteractable());
  middle->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  middle->SetInteractable(true);
  top->SetAlpha(0.5f);
  middle->SetAlpha(0.5f);
  // While the middle group ignores its parents, only its own 0.5 counts. Once it stops doing so,
  // the two multiply: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(button.transform()), 0.5f);
  middle->SetIgnoreParentGroups(false);
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(button.transform()), 0.25f);
  // A disabled group does not count; moving out of the groups frees the button.
  top->SetEnabled(false);
  EXPECT_TRUE(button->IsInteractable());
  top->SetEnabled(true);
  EXPECT_FALSE(button->IsInteractable());
  // The move alone has to refresh the button's state, since no group changes here and no frame
  // runs.
  button.transform()->SetParent(nullptr);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_THROW(top->SetAlpha(std::nanf("")), ArgumentError);
}

// ---------------------------------------------------------------- depth

TEST(Graphic, DepthIsTheDrawIndexFromTheNextRebuild) {
  CanvasFixture f;
  auto second = f.world.Spawn("Second").Add<Image>();
  second.transform()->SetParent(f.canvas->transform(), false);
  auto nested = f.world.Spawn("Nested").Add<Image>();
  nested.transform()->SetParent(f.image->transform(), false);
  // Shown this frame: not drawn (nor hit) until the phase-10 rebuild.
  EXPECT_EQ(f.image->depth(), -1);
  f.world.Frame();
  EXPECT_EQ(f.image->depth(), 0);
  EXPECT_EQ(nested->depth(), 1);  // depth-first: the image's child before its sibling
  EXPECT_EQ(second->depth(), 2);
  // Disabled, culled or moved out of every canvas: -1 from the next rebuild on.
  f.image->SetEnabled(false);
  second->canvasRenderer()->SetCull(true);
  // The depth is the number stored by the last rebuild, so the flags set just above do not show
  // until a frame has run.
  EXPECT_EQ(second->depth(), 2);
  f.world.Frame();
  EXPECT_EQ(f.image->depth(), -1);
  // Disabling the image takes only that component out of the drawing. Its child is still drawn and
  // moves up to 0.
  EXPECT_EQ(nested->depth(), 0);
  EXPECT_EQ(second->depth(), -1);
  nested.transform()->SetParent(nullptr);
  f.world.Frame();
  EXPECT_EQ(nested->depth(), -1);
}

TEST(Graphic, ANestedCanvasNumbersItsOwnGraphics) {
  CanvasFixture f;
  auto inner = f.world.Spawn("Inner").Add<Canvas>();
  inner.transform()->SetParent(f.canvas->transform(), false);
  auto innerImage = f.world.Spawn("InnerImage").Add<Image>();
  innerImage.transform()->SetParent(inner.transform(), false);
  f.world.Frame();
  EXPECT_EQ(f.image->depth(), 0);
  // Each canvas counts from 0, so depths can be compared only within one canvas.
  EXPECT_EQ(innerImage->depth(), 0);
  EXPECT_EQ(innerImage->canvas(), inner.component().get());
}

TEST(GraphicRegistry, AGraphicIsListedUnderItsCanvasWhileActive) {
  CanvasFixture f;
  auto other = f.world.Spawn("Other").Add<Canvas>();
  // No frame has run yet: unlike the depth, the registry is up to date at once.
  EXPECT_THAT(GraphicRegistry::GetGraphicsForCanvas(f.canvas.get()), ElementsAre(f.image.get()));
  // Changing the parent has to take the image off the old list and put it on the new one, or it
  // would be found under both canvases.
  f.image.operator->()->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(f.canvas.get()).empty());
  EXPECT_THAT(GraphicRegistry::GetGraphicsForCanvas(other.component().get()), ElementsAre(f.image.get()));
  f.image->SetEnabled(false);
  EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(other.component().get()).empty());
  // Enabled again so that the destruction below has an entry to remove. An entry left behind would
  // point to a destroyed image.
  f.image->SetEnabled(true);
  Object::DestroyImmediate(f.image->sceneObject());
  EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(other.component().get()).empty());
  EXPECT_TRUE(GraphicRegistry::GetGraphicsForCanvas(nullptr).empty());
}

TEST(Graphic, CrossFadesRunOnRealTime) {
  CanvasFixture f;
  // With scaled time stopped, the fade can advance only on real time.
  f.world->SetTimeScale(0.f);
  f.image->CrossFadeColor(Color(0.f, 0.f, 0.f, 0.f), 0.1f, true, true);
  // Half of the 0.1 seconds brings the colour halfway from white to the target, so red and alpha
  // read 0.5.
  f.world.Frame(0.05f);
  const Color half = f.image->canvasRenderer()->GetColor();
  EXPECT_NEAR(half.r, 0.5f, 1e-4f);
  EXPECT_NEAR(half.a, 0.5f, 1e-4f);
  f.world.Frame(0.05f);
  // The comparison is exact, so the finished fade must set the target itself and leave no rounding
  // error.
  EXPECT_EQ(f.image->canvasRenderer()->GetColor(), Color::clear);
  // Alpha only keeps the colour; a duration of 0 is at once.
  f.image->canvasRenderer()->SetColor(Color::white);
  f.image->CrossFadeAlpha(0.25f, 0.f, true);
  // No frame runs between the call and this check, so a fade without duration has to be applied
  // inside the call.
  EXPECT_EQ(f.image->canvasRenderer()->GetColor(), Color(1.f, 1.f, 1.f, 0.25f));
}

TEST(Graphic, HitTestsFollowTheGroupsBlockingFlag) {
  CanvasFixture f;
  auto group = f.canvas->sceneObject()->AddComponent<CanvasGroup>();
  // The point (0, 0) is far outside the image, which starts at x = 960. Raycast therefore answers
  // for the groups and leaves the rectangle out of it.
  EXPECT_TRUE(f.image->Raycast({0.f, 0.f}, nullptr));
  group->SetBlocksRaycasts(false);
  EXPECT_FALSE(f.image->Raycast({0.f, 0.f}, nullptr));
}

TEST(RequiredComponents, AreAddedFirstAndOnlyWhenMissing) {
  testing::TestWorld world;
  auto o = world.Spawn("Plain");
  auto image = o->AddComponent<Image>();
  EXPECT_TRUE(o->GetComponent<RectTransform>());
  auto renderers = o->GetComponents<CanvasRenderer>();
  EXPECT_EQ(renderers.size(), 1u);
  auto components = o->components();
  // The three are the RectTransform, the CanvasRenderer and the image, though only the image was
  // asked for.
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[1], renderers[0].get());  // before the image
  // Text needs a CanvasRenderer too, but finds the one already there and adds no second.
  o->AddComponent<Text>();
  EXPECT_EQ(o->GetComponents<CanvasRenderer>().size(), 1u);
  auto scaler = world.Spawn("Scaled").Add<CanvasScaler>();
  // The same rule gives the scaler its canvas.
  EXPECT_TRUE(scaler->GetComponent<Canvas>());
}

}  // namespace
}  // namespace eng::test
