// The small camera components: the home screen's orbit, the jitter and the billboards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CameraFixture.h"
#include "engine/math/Quaternion.h"
#include "screens/HomeGUIController.h"
#include "world/DraggableCameraController.h"
#include "world/LookToCamera.h"
#include "world/LookToCameraUpdate.h"
#include "world/ZoomCamera.h"

namespace game::testing {
namespace {

using eng::Quaternion;
using eng::Vector3;

// Runs the small camera components through world frames and compares the resulting transforms with
// positions and rotations worked out independently. The orbit tests build a home screen with a
// pivot, feed the mouse axis, button and touch through the world's input, and expect the turns to
// add up from frame to frame. The jitter test scripts the random draws once and then leaves them
// free, and the billboard test turns the main camera between two frames.
class CameraHelpersTest : public CameraFixture {
 protected:
  // A home screen whose orbit pivot is the origin, and its camera 10 units in front of it.
  eng::Ref<DraggableCameraController> SpawnOrbit() {
    // The home screen must exist before the orbit's first frame, because the orbit looks it up at
    // its start and turns about its RotateCameraPos.
    eng::Ref<HomeGUIController> home = world.Spawn("HomeGUI").Add<HomeGUIController>();
    home->RotateCameraPos = world.Spawn("RotateCameraPos").ref();
    eng::Ref<DraggableCameraController> orbit =
        SpawnMainCamera({0.f, 0.f, -10.f})->sceneObject()->AddComponent<DraggableCameraController>();
    // Set on purpose before the start, which switches it off again. A test that wants movement has
    // to set canRotate once more after this helper returns.
    orbit->canRotate = true;
    world.Frame();
    return orbit;
  }

  // Where the camera stands after turning `degrees` about the up axis through the pivot.
  static Vector3 TurnedBy(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::up) * Vector3(0.f, 0.f, -10.f);
  }
};

// The angle between two rotations, degrees.
float AngleBetween(Quaternion a, Quaternion b) {
  // A quaternion and its negative stand for the same rotation, hence the absolute value. The cap
  // at 1 is needed because rounding can push the dot product just above it, where acos gives NaN.
  // Near 1 acos is coarse: a dot product one float step below 1 already reads as about 0.04
  // degrees, so callers allow 0.1 for equal rotations.
  const float dot = std::min(std::abs(Quaternion::Dot(a, b)), 1.f);
  return 2.f * std::acos(dot) * eng::Mathf::Rad2Deg;
}

TEST_F(CameraHelpersTest, TheOrbitStartsStillAndFindsTheHomeScreen) {
  eng::Ref<DraggableCameraController> orbit = SpawnOrbit();
  EXPECT_FALSE(orbit->canRotate);
  EXPECT_TRUE(orbit->homeGUIController);
  world.Frames(3);
  EXPECT_TRUE(orbit->transform()->position().ExactlyEquals({0.f, 0.f, -10.f}));
}

TEST_F(CameraHelpersTest, AHeldPointerTurnsTheCameraByTheMouseAxisElseItTurnsSlowly) {
  eng::Ref<DraggableCameraController> orbit = SpawnOrbit();
  orbit->canRotate = true;
  world.input().SetAxis("Mouse X", 2.f);
  world.Frame();  // not held: 3.5 x -0.005 degrees
  ExpectNear(orbit->transform()->position(), TurnedBy(-0.0175f));

  world.input().PressMouseButton(0);
  world.Frame();  // held: 3.5 x -2 degrees more
  ExpectNear(orbit->transform()->position(), TurnedBy(-7.0175f));
  // It keeps facing the pivot: its rotation turned with it.
  EXPECT_NEAR(AngleBetween(orbit->transform()->rotation(), Quaternion::identity), 7.0175f, 1e-2f);

  world.input().ReleaseMouseButton(0);
  // The button is released first, so the touch alone accounts for the third turn.
  world.input().BeginTouch(1, {10.f, 10.f});
  world.input().SetAxis("Mouse X", -1.f);
  world.Frame();  // a touch counts as held
  ExpectNear(orbit->transform()->position(), TurnedBy(-3.5175f));
}

// canRotate is switched on after the start, so the missing home screen is the one thing left that
// holds the camera.
TEST_F(CameraHelpersTest, TheOrbitHoldsWithoutAHomeScreen) {
  eng::Ref<DraggableCameraController> orbit =
      SpawnMainCamera({0.f, 0.f, -10.f})->sceneObject()->AddComponent<DraggableCameraController>();
  world.Frame();
  orbit->canRotate = true;
  world.Frames(3);
  EXPECT_TRUE(orbit->transform()->position().ExactlyEquals({0.f, 0.f, -10.f}));
}

TEST_F(CameraHelpersTest, TheJitterStaysWithinAHundredthOnEachAxis) {
  eng::Ref<ZoomCamera> jitter = world.Spawn("Background").Add<ZoomCamera>();
  world.Frame();
  // Three draws for one frame, taken in the order x, y, z and used directly as the local position.
  // Once they are spent, the loop below runs on ordinary draws.
  eng::Random::Shared().Script({-0.01, 0.01, 0.0});
  world.Frame();
  EXPECT_TRUE(jitter->transform()->localPosition().ExactlyEquals({-0.01f, 0.01f, 0.f}));
  Vector3 previous = jitter->transform()->localPosition();
  int changes = 0;
  for (int frame = 0; frame < 20; ++frame) {
    world.Frame();
    const Vector3 p = jitter->transform()->localPosition();
    // Twenty frames would be likely to carry the object beyond 0.01 if each draw were added to the
    // last position instead of replacing it.
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(p[axis]), 0.01f);
    changes += p.ExactlyEquals(previous) ? 0 : 1;
    previous = p;
  }
  EXPECT_EQ(changes, 20);
}

// Both signs copy the camera's rotation, one at its start and the other every frame. They agree
// after the first frame; once the camera turns, the first keeps the old rotation and the second
// follows.
TEST_F(CameraHelpersTest, BillboardsTakeTheMainCameraRotation) {
  eng::Ref<eng::Camera> camera = SpawnMainCamera();
  camera->transform()->SetEulerAngles({10.f, 30.f, 0.f});
  eng::Ref<LookToCamera> once = world.Spawn("Sign").Add<LookToCamera>();
  eng::Ref<LookToCameraUpdate> always = world.Spawn("Bar").Add<LookToCameraUpdate>();
  world.Frame();
  EXPECT_LT(AngleBetween(once->transform()->rotation(), camera->transform()->rotation()), 0.1f);
  EXPECT_LT(AngleBetween(always->transform()->rotation(), camera->transform()->rotation()), 0.1f);

  camera->transform()->SetEulerAngles({0.f, 90.f, 0.f});
  world.Frame();
  EXPECT_GT(AngleBetween(once->transform()->rotation(), camera->transform()->rotation()), 1.f);
  EXPECT_LT(AngleBetween(always->transform()->rotation(), camera->transform()->rotation()), 0.1f);
}

}  // namespace
}  // namespace game::testing
