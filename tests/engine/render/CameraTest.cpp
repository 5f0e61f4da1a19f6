// Cameras: the main camera and the camera list, conversions between world, viewport and
// screen, rays; displays.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  testing::TestWorld world;
  EXPECT_FALSE(Camera::main());
  Ref<Camera> other = world.Spawn("Other").Add<Camera>();
  Ref<Camera> first = world.Spawn("First").Tag("MainCamera").Add<Camera>();
  Ref<Camera> second = world.Spawn("Second").Tag("MainCamera").Add<Camera>();
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->sceneObject()->SetActive(false);
  EXPECT_FALSE(Camera::main());
  // Only "Other" is left: "First" is disabled and "Second" sits on an inactive object. It counts
  // as a camera but has no MainCamera tag, so main() stays empty.
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  (void)other;
}

TEST(Camera, AllCamerasRunByDepthThenCreation) {
  testing::TestWorld world;
  Ref<Camera> a = world.Spawn("A").Add<Camera>();
  Ref<Camera> b = world.Spawn("B").Add<Camera>();
  Ref<Camera> c = world.Spawn("C").Add<Camera>();
  a->depth = 2.f;
  c->depth = -1.f;
  // "B" keeps its default depth, which lies between -1 and 2, so the order is C, B, A although A
  // was created first.
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], c);
  EXPECT_EQ(all[1], b);
  EXPECT_EQ(all[2], a);
}

// position and euler place the camera, and world is the point that is converted there and back.
struct RoundTrip {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
  Vector3 world;
};

TEST(Camera, ConversionsRoundTrip) {
  const RoundTrip cases[] = {
      {"perspective at origin", false, {}, {}, {3.f, -2.f, 10.f}},
      {"perspective moved and turned", false, {5.f, 1.f, -20.f}, {10.f, 30.f, 5.f}, {8.f, 4.f, 7.f}},
      {"orthographic", true, {0.f, 0.f, -10.f}, {}, {2.f, 1.f, 0.f}},
      {"orthographic turned", true, {1.f, 2.f, -10.f}, {0.f, 0.f, 45.f}, {-3.f, 2.f, 5.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestWorld world;
    auto cam = world.Spawn("Cam", c.position).Euler(c.euler).Add<Camera>();
    cam->orthographic = c.orthographic;
    // The z of the result carries the distance from the camera. Without it, the way back could not
    // tell which point along the line of sight was meant.
    const Vector3 viewport = cam->WorldToViewportPoint(c.world);
    ExpectNear(cam->ViewportToWorldPoint(viewport), c.world);
    const Vector3 screen = cam->WorldToScreenPoint(c.world);
    ExpectNear(cam->ScreenToWorldPoint(screen), c.world);
    ExpectNear(cam->ScreenToViewportPoint(screen), viewport);
    // The ray through the point's screen position passes through the point.
    const Ray ray = cam->ScreenPointToRay(screen);
    // Projects the point onto the ray to find how far along it lies. This gives a distance only if
    // the direction has length 1, so the check below would also fail for a direction that is not
    // normalized.
    const float along = Vector3::Dot(c.world - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), c.world, 1e-2f);
  }
}

TEST(Camera, ScreenAndViewportAgreeOnTheDefaultScreen) {
  testing::TestWorld world;
  auto cam = world.Spawn("Cam").Add<Camera>();
  // Centre of the view at distance 10 is straight ahead; the screen is 1920 x 1080.
  ExpectNear(cam->WorldToScreenPoint({0.f, 0.f, 10.f}), {960.f, 540.f, 10.f});
  EXPECT_NEAR(cam->aspect(), 1920.f / 1080.f, 1e-6f);
  // The top edge at distance d lies d * tan(30 deg) up.
  const float top = 10.f * Mathf::Tan(30.f * Mathf::Deg2Rad);
  // The 30 degrees are half of a 60 degree vertical view, so at distance 10 the top edge lies
  // about 5.77 up.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1.f, 10.f}), {0.f, top, 10.f});
  cam->orthographic = true;
  // Without perspective the distance of 3 does not change x and y. The half height is 5, and the
  // half width is 5 * 1920 / 1080, about 8.89.
  ExpectNear(cam->ViewportToWorldPoint({1.f, 1.f, 3.f}), {5.f * 1920.f / 1080.f, 5.f, 3.f});
}

TEST(Camera, AZeroScreenGivesNoNaN) {
  testing::TestWorld world;
  // Width divided by height would be 0 / 0 here, so aspect() has to fall back to 1.
  world->platform().screen().SetSize(0, 0);
  auto cam = world.Spawn("Cam").Add<Camera>();
  EXPECT_EQ(cam->aspect(), 1.f);
  const Vector3 v = cam->ScreenToViewportPoint({10.f, 10.f, 5.f});
  EXPECT_EQ(v.x, 0.f);
  EXPECT_EQ(v.y, 0.f);
  // The point lies in the camera's own plane, at distance 0, so the perspective division has to be
  // guarded as well as the screen size.
  const Vector3 s = cam->WorldToScreenPoint({1.f, 1.f, 0.f});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(Display, CountSizesAndRelativePositions) {
  testing::TestWorld world;
  EXPECT_EQ(Display::count(), 1);
  EXPECT_EQ(Display::renderingWidth(0), 1920);
  // The first pair is the rendering size and the second the system size, so display 1 renders at
  // 800 x 600 on a 1024 x 768 screen.
  Display::SetExtraDisplays(world.world(), {{800, 600, 1024, 768}});
  EXPECT_EQ(Display::count(), 2);
  EXPECT_EQ(Display::systemWidth(1), 1024);
  EXPECT_EQ(Display::renderingHeight(1), 600);
  // An index past the last display gives 0 and not an error.
  EXPECT_EQ(Display::renderingWidth(5), 0);
  const Vector3 onFirst = Display::RelativeMouseAt({100.f, 50.f, 0.f});
  ExpectNear(onFirst, {100.f, 50.f, 0.f});
  // The second display starts where the 1920 wide first one ends: 2000 - 1920 = 80. The z of the
  // result is the index of the display that was hit.
  const Vector3 onSecond = Display::RelativeMouseAt({2000.f, 50.f, 0.f});
  ExpectNear(onSecond, {80.f, 50.f, 1.f});
}

}  // namespace
}  // namespace eng::test
