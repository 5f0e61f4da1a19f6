// Pointer handlers and the raycast receivers with their registry and raycaster.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/PointerClickBlocker.h"
#include "uitools/PointerEventsHandler.h"
#include "uitools/PointerRaycastReceiver.h"
#include "uitools/UIRaycastReceiver.h"

namespace vexa::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The middle of the test screen, where a widget at anchored position (0, 0) is centred.
constexpr eng::Vector2 kCentre{960.f, 540.f};

// An overlay canvas over the 1920 × 1080 test screen with the given raycaster and the event
// system of the toolkit.
template <class Raycaster>
struct Scene {
  // Keeps a reference to the world, so the world must be declared first and outlive the scene.
  explicit Scene(UiToolsWorld& w) : world(w) {
    SharedEventSystem::Initilize();
    auto c = world.Spawn("Canvas").Rect().Add<eng::Canvas>();
    canvas = c.component();
    raycaster = c.Add<Raycaster>().component();
  }
  template <class G = eng::Image>
  eng::ComponentBuilder<G> Widget(std::string name, eng::Vector2 at, eng::Vector2 size,
                                  eng::Transform* parent = nullptr) {
    auto o = world.Spawn(std::move(name)).Rect();
    // Without a parent the widget goes straight under the canvas. The false keeps the local values
    // instead of the world pose.
    o.transform()->SetParent(parent ? parent : canvas->transform(), false);
    auto* rt = static_cast<eng::RectTransform*>(o.transform());
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return o.template Add<G>();
  }
  // Asks the raycaster directly, past the input module, and returns the names in the order the
  // raycaster gave them. That order is what the tests compare.
  std::vector<std::string> Hits(eng::Vector2 at = kCentre) {
    eng::PointerEventData pointer(eng::EventSystem::current());
    pointer.position = at;
    std::vector<eng::RaycastResult> results;
    raycaster->Raycast(pointer, results);
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }
  UiToolsWorld& world;
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<Raycaster> raycaster;
};

// The blocker is a child of the button and covers its middle. Enter and press pass up to the
// button, but the click ends at the blocker.
TEST(PointerClickBlocker, StopsTheClickOfTheControlAboveButNotItsEnter) {
  UiToolsWorld world;
  Scene<eng::GraphicRaycaster> scene(world);
  auto button = scene.Widget("Button", {0.f, 0.f}, {200.f, 200.f}).Add<eng::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto blocker = scene.Widget("Blocker", {0.f, 0.f}, {100.f, 100.f}, button->transform());
  blocker.Add<PointerClickBlocker>();
  world.Frame();
  world.Press("Canvas/Button/Blocker");
  EXPECT_TRUE(button->isPointerInside());  // enter went up the chain
  EXPECT_TRUE(button->isPointerDown());    // the press went up to the nearest down handler
  world.Release();
  EXPECT_EQ(clicks, 0);
  // Beside the blocker the button clicks.
  world.input().TapTouch(0, kCentre + eng::Vector2{80.f, 80.f});
  // One frame for the press and one for the release. The point lies 80 from the centre, outside
  // the blocker's 50 and inside the button's 100.
  world.Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerEventsHandler, RaisesItsEventsOnlyWhileInteractable) {
  UiToolsWorld world;
  Scene<eng::GraphicRaycaster> scene(world);
  auto handler = scene.Widget("Handler", {0.f, 0.f}, {100.f, 100.f}).Add<PointerEventsHandler>();
  std::vector<std::string> log;
  handler->onPointerDown.AddListener([&] { log.push_back("down"); });
  handler->onPointerUp.AddListener([&] { log.push_back("up"); });
  handler->onPointerClick.AddListener([&] { log.push_back("click"); });
  world.Frame();
  world.Click("Handler");
  // The order is part of the check: the click comes after the release.
  EXPECT_THAT(log, ElementsAre("down", "up", "click"));
  log.clear();
  // From here the three events must stay silent while the pressed state is still kept up to date,
  // so that it cannot stick after the release.
  handler->SetInteractable(false);
  world.Press("Handler");
  EXPECT_TRUE(handler->isPointerDown());  // the selectable's own handling still ran
  EXPECT_EQ(handler->currentSelectionState(), eng::Selectable::SelectionState::Disabled);
  world.Release();
  EXPECT_FALSE(handler->isPointerDown());
  EXPECT_THAT(log, IsEmpty());
}

// The receiver takes part in hit tests without any mesh. The interactable flag of the group above
// it decides whether it can be hit.
TEST(PointerRaycastReceiver, DrawsNothingAndIsHitOnlyWhileItsGroupsAllowInteraction) {
  UiToolsWorld world;
  Scene<eng::GraphicRaycaster> scene(world);
  auto group = scene.Widget<eng::Image>("Group", {0.f, 0.f}, {400.f, 400.f});
  // Otherwise the group's own image would lie under the same point and appear among the hits.
  group->SetRaycastTarget(false);
  auto canvasGroup = group.Add<eng::CanvasGroup>();
  auto area = scene.Widget<PointerRaycastReceiver>("Area", {0.f, 0.f}, {100.f, 100.f}, group.transform());
  world.Frames(2);
  EXPECT_FALSE(area->canvasRenderer()->hasMesh());
  EXPECT_THAT(scene.Hits(), ElementsAre("Area"));
  canvasGroup->SetInteractable(false);
  EXPECT_THAT(scene.Hits(), IsEmpty());
  canvasGroup->SetInteractable(true);
  EXPECT_THAT(scene.Hits(), ElementsAre("Area"));
  // Blocking hit tests is the interactable flag's business here, not the raycast flag's.
  canvasGroup->SetBlocksRaycasts(false);
  EXPECT_THAT(scene.Hits(), ElementsAre("Area"));
  world.Frame();
  // Checked again after a frame, as the changes to the group could have caused a mesh to be built.
  EXPECT_FALSE(area->canvasRenderer()->hasMesh());
}

// ---------------------------------------------------------------- light raycast path

// A receiving image.
eng::Ref<UIRaycastReceiver> Receiver(Scene<UIGraphicRaycaster>& scene, std::string name, eng::Vector2 at,
                                     eng::Vector2 size, eng::Transform* parent = nullptr) {
  // The image and the receiver share one object, so the name of a hit is the name given here.
  auto w = scene.Widget(std::move(name), at, size, parent);
  return w.Add<UIRaycastReceiver>().component();
}

// Two receivers overlap at the centre. Each case alters only the upper one, so Bottom must be hit
// every time and Top just where the change still permits it.
TEST(UIGraphicRaycaster, HitsOnlyListedDrawnReceiversDeepestFirst) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and work on their two
    // arguments alone.
    void (*spoil)(UIRaycastReceiver&, UIGraphicRaycaster&);
    std::vector<std::string> hits;
  };
  const std::vector<Case> cases = {
      {"plain", [](UIRaycastReceiver&, UIGraphicRaycaster&) {}, {"Top", "Bottom"}},
      {"disabled receiver",
       [](UIRaycastReceiver& r, UIGraphicRaycaster&) { r.SetEnabled(false); },
       {"Bottom"}},
      {"culled",
       [](UIRaycastReceiver& r, UIGraphicRaycaster&) { r.canvasRenderer()->SetCull(true); },
       {"Bottom"}},
      {"not drawn (depth -1)",
       [](UIRaycastReceiver& r, UIGraphicRaycaster&) { r.Target->SetEnabled(false); },
       {"Bottom"}},
      {"group blocks hit tests",
       [](UIRaycastReceiver& r, UIGraphicRaycaster&) {
         // The group goes on the receiver's own object and so leaves Bottom alone.
         r.sceneObject()->AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);
       },
       {"Bottom"}},
      {"reversed",
       [](UIRaycastReceiver& r, UIGraphicRaycaster&) {
         // A half turn about the vertical axis makes it face away. It still covers the centre, so
         // nothing but its facing can exclude it.
         r.transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
       },
       {"Bottom"}},
      {"reversed, not ignored",
       [](UIRaycastReceiver& r, UIGraphicRaycaster& rc) {
         r.transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
         rc.SetIgnoreReversedGraphics(false);
       },
       {"Top", "Bottom"}},
  };
  // A fresh world per case, since the changes are not undone.
  for (const Case& c : cases) {
    UiToolsWorld world;
    Scene<UIGraphicRaycaster> scene(world);
    // Created first and therefore drawn below Top. Its larger size does not matter for the order.
    Receiver(scene, "Bottom", {0.f, 0.f}, {300.f, 300.f});
    auto top = Receiver(scene, "Top", {0.f, 0.f}, {100.f, 100.f});
    (void)scene.Widget("Unlisted", {0.f, 0.f}, {500.f, 500.f});  // a graphic without a receiver
    c.spoil(*top, *scene.raycaster);
    // The frame comes after the change, so that drawing state such as the depth is up to date when
    // the ray is cast.
    world.Frame();
    EXPECT_EQ(scene.Hits(), c.hits) << c.what;
  }
}

TEST(UIGraphicRaycaster, APointerOnAnotherDisplayHitsNothing) {
  UiToolsWorld world;
  eng::Display::SetExtraDisplays(world.world(), {{800, 600, 800, 600}});
  Scene<UIGraphicRaycaster> scene(world);
  // Larger than either display, so a miss can only come from the display and not from the size.
  Receiver(scene, "Full", {0.f, 0.f}, {4000.f, 4000.f});
  world.Frame();
  EXPECT_THAT(scene.Hits(), ElementsAre("Full"));
  scene.canvas->SetTargetDisplay(1);
  EXPECT_THAT(scene.Hits(), IsEmpty());  // the pointer is on display 0
  // The second display lies to the right of the first, which is 1920 wide. The point is therefore
  // (400, 300) on it, the middle of its 800 × 600.
  EXPECT_THAT(scene.Hits({1920.f + 400.f, 300.f}), ElementsAre("Full"));
}

// For a canvas drawn by a camera, the hit carries a distance along the pointer's ray, and points
// outside the view give no hit.
TEST(UIGraphicRaycaster, ACameraCanvasMeasuresTheDistanceAlongTheRay) {
  UiToolsWorld world;
  auto cam = world.Spawn("Camera", {0.f, 0.f, -10.f}).Add<eng::Camera>();
  Scene<UIGraphicRaycaster> scene(world);
  scene.canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
  scene.canvas->SetWorldCamera(cam.component());
  scene.canvas->SetPlaneDistance(20.f);
  Receiver(scene, "Panel", {0.f, 0.f}, {300.f, 300.f});
  world.Frame();
  eng::PointerEventData pointer(eng::EventSystem::current());
  pointer.position = kCentre;
  std::vector<eng::RaycastResult> results;
  scene.raycaster->Raycast(pointer, results);
  ASSERT_EQ(results.size(), 1u);
  // The ray starts at the near plane and not at the camera, so a canvas 20 away is 20 minus the
  // near distance along it.
  EXPECT_NEAR(results[0].distance, 20.f - cam->nearClipPlane, 1e-3f);
  EXPECT_EQ(results[0].module.get(), scene.raycaster.get());
  EXPECT_EQ(scene.raycaster->eventCamera(), cam.component().get());
  EXPECT_EQ(results[0].worldNormal, eng::Vector3::zero);
  // Outside the camera's view: nothing.
  EXPECT_THAT(scene.Hits({-5.f, 10.f}), IsEmpty());
}

// An overlay canvas has no event camera, so its rank among raycasters comes from the canvas's own
// orders.
TEST(UIGraphicRaycaster, OverlayPrioritiesAreTheCanvasSortingAndRenderOrder) {
  UiToolsWorld world;
  Scene<UIGraphicRaycaster> scene(world);
  scene.canvas->SetSortingOrder(12);
  world.Frame();
  EXPECT_EQ(scene.raycaster->sortOrderPriority(), 12);
  EXPECT_EQ(scene.raycaster->renderOrderPriority(), scene.canvas->renderOrder());
  EXPECT_EQ(scene.raycaster->eventCamera(), nullptr);
}

// The registry lists receivers by canvas, and the listing must follow each change of parent,
// canvas or enabled state at once. No frame passes between the steps.
TEST(UIRaycastReceiver, AReparentedReceiverIsListedUnderItsNewCanvasOnly) {
  UiToolsWorld world;
  Scene<UIGraphicRaycaster> scene(world);
  // A second root canvas without a raycaster. The registry lists receivers for it all the same.
  auto other = world.Spawn("Other").Rect().Add<eng::Canvas>();
  auto receiver = Receiver(scene, "Panel", {0.f, 0.f}, {100.f, 100.f});
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(scene.canvas.get()).Length, 1);
  receiver->transform()->SetParent(other.transform(), false);
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(scene.canvas.get()).Length, 0);
  ASSERT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(other.component().get()).Length, 1);
  EXPECT_EQ(receiver->canvas(), other.component().get());
  // A canvas switched off moves it to the next one up; none left: listed nowhere.
  other->SetEnabled(false);
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(other.component().get()).Length, 0);
  receiver->SetEnabled(false);
  other->SetEnabled(true);
  // Enabling the canvas must not list a receiver that is itself disabled.
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(other.component().get()).Length, 0);
  receiver->SetEnabled(true);
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(other.component().get()).Length, 1);
}

// The registry does not look for duplicates, so registrations and removals have to be kept in
// balance by the caller.
TEST(UIGraphicRegistry, ListsTwiceWhatIsRegisteredTwiceAndIgnoresAbsentCanvases) {
  UiToolsWorld world;
  Scene<UIGraphicRaycaster> scene(world);
  auto receiver = Receiver(scene, "Panel", {0.f, 0.f}, {100.f, 100.f});
  // The receiver registered itself when it was added, so this call makes the second entry.
  UIGraphicRegistry::RegisterGraphicForCanvas(scene.canvas.get(), receiver.get());
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(scene.canvas.get()).Length, 2);
  UIGraphicRegistry::RegisterGraphicForCanvas(nullptr, receiver.get());
  UIGraphicRegistry::UnregisterGraphicForCanvas(nullptr, receiver.get());
  // Two lookups without a canvas give the same list object, and it stays empty after the calls
  // with a null canvas above.
  EXPECT_EQ(&UIGraphicRegistry::GetGraphicsForCanvas(nullptr),
            &UIGraphicRegistry::GetGraphicsForCanvas(nullptr));
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(nullptr).Length, 0);
  UIGraphicRegistry::UnregisterGraphicForCanvas(scene.canvas.get(), receiver.get());
  UIGraphicRegistry::UnregisterGraphicForCanvas(scene.canvas.get(), receiver.get());
  // Two entries and three removals: one with nothing left to remove must do no harm.
  UIGraphicRegistry::UnregisterGraphicForCanvas(scene.canvas.get(), receiver.get());
  EXPECT_EQ(UIGraphicRegistry::GetGraphicsForCanvas(scene.canvas.get()).Length, 0);
}

// The whole path from touch to click. This raycaster finds a button just when a receiver sits on
// it, although its image would do for the standard raycaster.
TEST(UIGraphicRaycaster, TheSharedModuleTapsThroughTheLightPath) {
  UiToolsWorld world;
  Scene<UIGraphicRaycaster> scene(world);
  auto button = scene.Widget("Button", {0.f, 0.f}, {100.f, 100.f}).Add<eng::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Frame();
  world.Click("Button");
  EXPECT_EQ(clicks, 0);  // no receiver: not taken part
  button.Add<UIRaycastReceiver>();
  // A frame for the new receiver to take part before the second click.
  world.Frame();
  world.Click("Button");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vexa::test
