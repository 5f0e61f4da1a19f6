// The self-contained follow camera: its modes, its depth by aspect, its target between floor and
// ceiling, and its smoothed move.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "player/Duze.h"
#include "world/MainCamera.h"

namespace game::testing {
namespace {

using eng::Vector3;

class MainCameraTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    vexa::GameManager::pausedTimeScale = 1.f;
  }

  eng::Ref<Duze> SpawnShip(Vector3 position) { return world.Spawn("Duze", position).Add<Duze>(); }

  // The camera object at (0, 0, -20), field of view 20, not yet started.
  eng::Ref<MainCamera> SpawnCamera() {
    eng::Ref<eng::Camera> camera = world.Spawn("MainCamera", {0.f, 0.f, -20.f}).Add<eng::Camera>();
    camera->fieldOfView = 20.f;
    camera->SetAspect(1.777777f);
    return camera->sceneObject()->AddComponent<MainCamera>();
  }

  // A wide slab, 1 thick, centred at height `y`.
  void SpawnSlab(float y, const char* name) {
    world.Spawn(name, {0.f, y, 0.f}).Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {200.f, 1.f}});
  }
};

TEST_F(MainCameraTest, TheModePlacesTheShipInTheView) {
  eng::Ref<MainCamera> camera = SpawnCamera();
  camera->SetCameraMode(MainCamera::CameraModeEnum::Middle);
  EXPECT_TRUE(camera->viewPortDelta.ExactlyEquals({0.5f, 0.5f, 0.f}));
  EXPECT_EQ(MainCamera::m_cameraMode, MainCamera::CameraModeEnum::Middle);
  EXPECT_EQ(camera->CameraMode(), MainCamera::CameraModeEnum::Middle);
  camera->SetCameraMode(MainCamera::CameraModeEnum::Left);
  EXPECT_TRUE(camera->viewPortDelta.ExactlyEquals({0.7f, 0.5f, 0.f}));
  EXPECT_EQ(MainCamera::m_cameraMode, MainCamera::CameraModeEnum::Left);
}

TEST_F(MainCameraTest, TheDepthScalesWithTheAspect) {
  eng::Ref<MainCamera> camera = SpawnCamera();
  eng::Ref<eng::Camera> lens = camera->GetComponent<eng::Camera>();
  EXPECT_FLOAT_EQ(camera->realTargetZ(), -350.f);
  lens->SetAspect(4.f / 3.f);
  EXPECT_FLOAT_EQ(camera->realTargetZ(), -466.66653f);
  // An unmeasurable screen counts as square, never as a division by zero.
  lens->ResetAspect();
  world->platform().screen().SetSize(1920, 0);
  EXPECT_FLOAT_EQ(camera->realTargetZ(), -350.f * 1.777777f);
}

TEST_F(MainCameraTest, TheTargetKeepsAThirdOfTheViewClearOfCeilingAndFloor) {
  // The view is 7.0531 high at the ship's depth (40 x tan 10 degrees): 0.3 of it is 2.1159. The
  // ray from above meets the ceiling's top at 4.5, the ray from below the floor's bottom at -4.5.
  struct Case {
    const char* what;
    float shipY;
    bool slabs;
    float expectedY;
  };
  const Case cases[] = {
      {"nothing above or below", 3.f, false, 3.f},
      {"room enough", 0.5f, true, 0.5f},
      {"too near the ceiling", 3.f, true, 2.3840761f},
      {"too near the floor", -3.f, true, -2.3840761f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Ref<Duze> ship = SpawnShip({3.f, c.shipY, 0.f});
    eng::Ref<MainCamera> camera = SpawnCamera();
    if (c.slabs) {
      SpawnSlab(4.f, "Ceiling");
      SpawnSlab(-4.f, "Floor");
    }
    const Vector3 target = camera->CalculateTargetPosition();
    EXPECT_EQ(target.x, 3.f);
    EXPECT_NEAR(target.y, c.expectedY, 1e-4f);
    EXPECT_EQ(target.z, 0.f);
    for (const char* name : {"Ceiling", "Floor"})
      if (eng::Ref<eng::SceneObject> slab = world->Find(name)) eng::Object::DestroyImmediate(slab);
    eng::Object::DestroyImmediate(camera->sceneObject());
    eng::Object::DestroyImmediate(ship->sceneObject());
  }
}

TEST_F(MainCameraTest, TheMoveSmoothsOverTimesSetByThePausedTimeScale) {
  const Vector3 target{3.f, 1.f, 0.f};
  auto oneMove = [&](float pausedTimeScale) {
    vexa::GameManager::pausedTimeScale = pausedTimeScale;
    eng::Ref<Duze> ship = SpawnShip(target);
    eng::Ref<MainCamera> camera = SpawnCamera();
    world.Frame();  // the start step moves once, then the frame's own step
    const Vector3 moved = camera->transform()->position();
    eng::Object::DestroyImmediate(camera->sceneObject());
    eng::Object::DestroyImmediate(ship->sceneObject());
    return moved;
  };
  const Vector3 atOne = oneMove(1.f);
  const Vector3 atHalf = oneMove(0.5f);
  // Left of the view: the camera moves right so that the ship sits at 0.7 of the width.
  EXPECT_GT(atOne.x, 0.f);
  EXPECT_GT(atOne.x, atHalf.x);  // half the scale, twice the smoothing time
  EXPECT_GT(atHalf.x, 0.f);
  EXPECT_LT(atOne.z, -20.f);  // towards the aspect's depth
  EXPECT_GT(atOne.z, -350.f);

  // Before the game manager starts its scale is 0: the camera holds instead of running away.
  const Vector3 atZero = oneMove(0.f);
  EXPECT_TRUE(atZero.ExactlyEquals({0.f, 0.f, -20.f}));
}

TEST_F(MainCameraTest, OneStepFollowsTheCriticallyDampedSmoothing) {
  eng::Ref<Duze> ship = SpawnShip({3.f, 1.f, 0.f});
  eng::Ref<MainCamera> camera = SpawnCamera();
  vexa::GameManager::pausedTimeScale = 0.5f;
  world.Frame();
  world.Frame();  // started in the Left mode; the next step from a known state:
  const float dt = 0.02f;
  const float t = 15.f * dt / 0.5f;
  eng::Ref<eng::Camera> lens = camera->GetComponent<eng::Camera>();
  const Vector3 before = camera->cachedPosition;
  float vx = camera->velocityX, vy = camera->velocityY, vz = camera->velocityZ;
  const Vector3 seen = lens->ViewportToWorldPoint({0.7f, 0.5f, -350.f});
  const float x =
      eng::Mathf::SmoothDamp(before.x, before.x + (3.f - seen.x), vx, t, eng::Mathf::Infinity, dt);
  const float y =
      eng::Mathf::SmoothDamp(before.y, before.y + (1.f - seen.y), vy, 2.f * t, eng::Mathf::Infinity, dt);
  const float z = eng::Mathf::SmoothDamp(before.z, -350.f, vz, t, eng::Mathf::Infinity, dt);
  world.Frame();
  EXPECT_FLOAT_EQ(camera->transform()->position().x, x);
  EXPECT_FLOAT_EQ(camera->transform()->position().y, y);
  EXPECT_FLOAT_EQ(camera->transform()->position().z, z);
  EXPECT_TRUE(camera->cachedPosition.ExactlyEquals(camera->transform()->position()));
}

}  // namespace
}  // namespace game::testing
