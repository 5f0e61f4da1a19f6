// The ship's position clamp: inside the world limits, or on screen.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/scene/Object.h"
#include "world/Boundaries.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Adds nothing to the fixture; it only gives these tests their own suite name.
class BoundariesTest : public CameraFixture {};

TEST_F(BoundariesTest, TheWorldLimitsClampXAndYAfterTheFrame) {
  struct Case {
    Vector3 start;
    Vector3 expected;
  };
  // Limits x -3..12, y -8..4 (the default y limits).
  const Case cases[] = {
      {{0.f, 0.f, 0.4f}, {0.f, 0.f, 0.4f}},
      {{-7.f, 9.f, 0.4f}, {-3.f, 4.f, 0.4f}},
      {{30.f, -20.f, -1.f}, {12.f, -8.f, -1.f}},
      {{-3.f, 4.f, 0.f}, {-3.f, 4.f, 0.f}},
  };
  // The limit itself is the expected result, so positions are compared exactly: (-7, 9) becomes
  // (-3, 4), and z is left as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start));
    eng::Ref<Boundaries> bounds = world.Spawn("Duze", c.start).Add<Boundaries>();
    bounds->minX = -3.f;
    bounds->maxX = 12.f;
    world.Frame();
    EXPECT_TRUE(bounds->transform()->position().ExactlyEquals(c.expected))
        << ::testing::PrintToString(bounds->transform()->position());
    // Removed at once so that no object from this case is still active in the next one.
    eng::Object::DestroyImmediate(bounds->sceneObject());
  }
}

TEST_F(BoundariesTest, TheScreenModeKeepsTheObjectInsideTheMainCameraView) {
  eng::Ref<eng::Camera> camera = SpawnMainCamera({0.f, 0.f, -10.f});
  // Viewport coordinates run from 0 to 1 across the screen. A negative viewportX means x is not
  // checked, as in the last case, where only y starts off screen.
  struct Case {
    Vector3 start;
    float viewportX;
    float viewportY;
  };
  const Case cases[] = {
      {{50.f, 0.f, 0.f}, 1.f, 0.5f}, {{-50.f, -40.f, 0.f}, 0.f, 0.f}, {{1.f, 30.f, 2.f}, -1.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start));
    eng::Ref<Boundaries> bounds = world.Spawn("Duze", c.start).Add<Boundaries>();
    bounds->UseCurrentScreenBounds = true;
    // Taken from the start position, so the check below can show that clamping leaves the distance
    // from the camera alone.
    const float depth = camera->WorldToViewportPoint(c.start).z;
    world.Frame();
    const Vector3 seen = camera->WorldToViewportPoint(bounds->transform()->position());
    if (c.viewportX >= 0.f) {
      EXPECT_NEAR(seen.x, c.viewportX, 1e-4f);
    }
    EXPECT_NEAR(seen.y, c.viewportY, 1e-4f);
    EXPECT_NEAR(seen.z, depth, 1e-4f);
    EXPECT_NEAR(bounds->transform()->position().z, c.start.z, 1e-4f);
    eng::Object::DestroyImmediate(bounds->sceneObject());
  }

  // An object on screen is not moved, whatever the world limits say.
  eng::Ref<Boundaries> inside = world.Spawn("Duze", {0.5f, 0.25f, 0.f}).Add<Boundaries>();
  inside->UseCurrentScreenBounds = true;
  // If the world limits were applied, this one would pull x from 0.5 to -100.
  inside->maxX = -100.f;
  // Several frames, so that a small shift repeated each frame would show.
  world.Frames(3);
  EXPECT_TRUE(inside->transform()->position().ExactlyEquals({0.5f, 0.25f, 0.f}));
}

}  // namespace
}  // namespace game::testing
