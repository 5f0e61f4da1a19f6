// The level camera's field of view: its start by screen shape, its choice by the ship's state,
// its step rate and the background picture that follows it.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"
#include "player/Duze.h"
#include "world/CameraFollow.h"
#include "world/FoVController.h"

namespace game::testing {
namespace {

// Runs FoVController on a main camera and checks the view it aims for, desiredFov, apart from the
// view it has reached, currentFov. The screen shape sets both at the start; after that the ship's
// shooting flag, the boss fight flag and the change in the ship's speed choose a new aim and a
// zoomStep in degrees per second. Each frame moves currentFov towards the aim and passes it to the
// camera and the background picture. Tests therefore let one frame pass for the start before they
// overwrite any of these values.
class FoVControllerTest : public CameraFixture {
 protected:
  // The ship, on a kinematic body (no gravity changes its speed).
  eng::Ref<Duze> SpawnShip() {
    eng::Ref<eng::SceneObject> ship = world.Spawn("Duze");
    ship->AddComponent<eng::Rigidbody2D>(eng::Rigidbody2D::Def{.bodyType = eng::RigidbodyType2D::Kinematic});
    return ship->AddComponent<Duze>();
  }

  // A main camera of the given aspect carrying the controller, started.
  eng::Ref<FoVController> SpawnController(float aspect) {
    eng::Ref<eng::Camera> camera = SpawnMainCamera();
    // The aspect has to be in place before the frame below, because the start picks the first view
    // from it.
    camera->SetAspect(aspect);
    eng::Ref<FoVController> controller = camera->sceneObject()->AddComponent<FoVController>();
    world.Frame();
    return controller;
  }
};

TEST_F(FoVControllerTest, StartsAt28OnNarrowScreensAnd20OnWideOnes) {
  // 1.69 sits just under the dividing line of 1.7 and 1.78 just above it, so the pairs pin the
  // threshold as well as the two views.
  for (const auto& [aspect, fov] : {std::pair{1.78f, 20.f}, std::pair{1.33f, 28.f}, std::pair{1.69f, 28.f}}) {
    SCOPED_TRACE(aspect);
    eng::Ref<FoVController> controller = SpawnController(aspect);
    EXPECT_EQ(controller->desiredFov, fov);
    EXPECT_EQ(controller->currentFov, fov);
    eng::Object::DestroyImmediate(controller->sceneObject());
  }
}

TEST_F(FoVControllerTest, TheCamerasToChangeAreTheFirstListedAndTheMainUnlessOneIsGiven) {
  eng::Ref<eng::Camera> background = world.Spawn("Background").Add<eng::Camera>();
  // The lower depth puts this camera ahead of the main one in the list of cameras, so the first
  // listed and the main camera are different objects.
  background->depth = -1.f;
  eng::Ref<FoVController> controller = SpawnController(1.78f);
  const eng::Ref<eng::Camera> main = eng::Camera::main();
  EXPECT_EQ(controller->CameraToChange, background);
  EXPECT_EQ(controller->CameraMainToChange, main);

  eng::Ref<eng::Camera> duel = world.Spawn("DuelCamera").Add<eng::Camera>();
  eng::Ref<FoVController> external = main->sceneObject()->AddComponent<FoVController>();
  // Given before the second controller's first frame, since the cameras are chosen at its start.
  // The given camera then fills both roles, although the list and the main camera are unchanged.
  external->ExtCameraToChange = duel;
  world.Frame();
  EXPECT_EQ(external->CameraToChange, duel);
  EXPECT_EQ(external->CameraMainToChange, duel);
}

// The states are tried in order of rank: shooting, then boss fight, then the change in speed.
// Narrow screens get 8 degrees more in each state that chooses a view, such as 24 and 32 for
// shooting. A drop from 2 to 1.95 is 0.05, within the 0.1 allowance, so it counts as steady and
// leaves the earlier choice standing.
TEST_F(FoVControllerTest, TheShipStateChoosesTheViewAndItsStepRate) {
  // Only the shooting and boss fight values are read when a case is set up; the others are names
  // for what lastSpeed and speed already express.
  enum class State {
    Shooting,
    ShootingInBossFight,
    BossFight,
    SpeedingUp,
    SlowingDown,
    Stopped,
    Steady,
    Easing
  };
  struct Case {
    const char* what;
    State state;
    float lastSpeed;
    float speed;
    float wideFov;    // aspect 1.78
    float narrowFov;  // aspect 1.33
    float zoomStep;
    bool wideViewSize;  // orthographic size 2.1
  };
  // A steady ship changes nothing: the values set before the frame (25, step 9) stay.
  const Case cases[] = {
      {"shooting", State::Shooting, 0.f, 2.f, 24.f, 32.f, 5.f, true},
      {"shooting wins over a boss fight", State::ShootingInBossFight, 0.f, 0.f, 24.f, 32.f, 5.f, true},
      {"boss fight", State::BossFight, 2.f, 2.f, 30.f, 38.f, 5.f, true},
      {"speeding up", State::SpeedingUp, 1.f, 2.f, 22.f, 30.f, 3.f, false},
      {"slowing down", State::SlowingDown, 2.f, 1.f, 20.f, 28.f, 3.f, false},
      {"stopped", State::Stopped, 0.f, 0.f, 20.f, 28.f, 3.f, false},
      {"steady", State::Steady, 2.f, 2.f, 25.f, 25.f, 9.f, false},
      {"slowing by 0.1 or less is steady", State::Easing, 2.f, 1.95f, 25.f, 25.f, 9.f, false},
  };
  for (const float aspect : {1.78f, 1.33f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " at aspect " << aspect);
      eng::Ref<Duze> ship = SpawnShip();
      eng::Ref<FoVController> controller = SpawnController(aspect);
      // 5, 25 and 9 are values that no state chooses, so a field that still holds them after the
      // frame was not written.
      controller->CameraToChange->orthographicSize = 5.f;
      controller->desiredFov = 25.f;
      controller->zoomStep = 9.f;
      // Stands in for the speed of the previous frame. After the step it must equal the current
      // speed, ready for the next comparison.
      controller->last_speed = c.lastSpeed;
      controller->isBossFight = c.state == State::BossFight || c.state == State::ShootingInBossFight;
      ship->inShootingState = c.state == State::Shooting || c.state == State::ShootingInBossFight;
      ship->playerBody->SetVelocity({0.f, c.speed});
      world.Frame();
      EXPECT_FLOAT_EQ(controller->player_speed, c.speed);
      EXPECT_FLOAT_EQ(controller->last_speed, c.speed);
      EXPECT_EQ(controller->desiredFov, aspect < 1.7f ? c.narrowFov : c.wideFov);
      EXPECT_EQ(controller->zoomStep, c.zoomStep);
      EXPECT_EQ(controller->CameraToChange->orthographicSize, c.wideViewSize ? 2.1f : 5.f);
      eng::Object::DestroyImmediate(controller->sceneObject());
      // The ship goes too, so that the next case's controller cannot find the old one with its
      // flags and speed.
      eng::Object::DestroyImmediate(ship->sceneObject());
    }
  }
}

// Setting the speed from 0 to 1 counts as speeding up for one frame, which aims at 22; the steady
// frames after it keep that aim. 25 frames of 0.02 s at 3 degrees a second give 1.5, so 20 becomes
// 21.5. Shooting then aims at 24, and 10 frames at 5 a second add 1.
TEST_F(FoVControllerTest, TheViewMovesAtThreeDegreesASecondAndFiveWhileShooting) {
  eng::Ref<Duze> ship = SpawnShip();
  eng::Ref<FoVController> controller = SpawnController(1.78f);
  const eng::Ref<eng::Camera> camera = controller->CameraMainToChange;
  ship->playerBody->SetVelocity({1.f, 0.f});
  world.Frames(25);  // 0.5 s of speeding up, then steady: still on the way to 22
  EXPECT_NEAR(controller->currentFov, 21.5f, 1e-3f);
  EXPECT_EQ(camera->fieldOfView, controller->currentFov);
  // A full second could cover 3 degrees with only 0.5 left, so the exact 22 shows that the view
  // stops on its aim and does not overshoot. The 20 frames towards 24 check the same.
  world.Frames(50);
  EXPECT_EQ(controller->currentFov, 22.f);

  ship->inShootingState = true;
  world.Frames(10);  // 0.2 s towards 24
  EXPECT_NEAR(controller->currentFov, 23.f, 1e-3f);
  world.Frames(20);
  EXPECT_EQ(controller->currentFov, 24.f);
  EXPECT_EQ(camera->fieldOfView, 24.f);
}

// The controller passes currentFov / 18 to the follow component as its size modifier, so the
// picture grows in step with the view: 4.3056 x 20 / 18 = 4.784.
TEST_F(FoVControllerTest, TheBackgroundGrowsWithTheView) {
  eng::Ref<eng::Camera> camera = SpawnMainCamera();
  // This aspect steers only the controller's choice of 20. The expected scale rests on the 1920 x
  // 1080 screen; a width taken from 1.78 would give about 4.311 in place of 4.3056.
  camera->SetAspect(1.78f);
  eng::Ref<CameraFollow> follow = camera->sceneObject()->AddComponent<CameraFollow>();
  eng::Ref<eng::SceneObject> child = world->CreateObject("mainBg");
  child->transform()->SetParent(camera->transform(), false);
  child->transform()->SetLocalPosition({0.f, 0.f, 93.f});
  follow->mainBg = child->AddComponent<eng::SpriteRenderer>();
  eng::Ref<FoVController> controller = camera->sceneObject()->AddComponent<FoVController>();
  world.Frames(2);
  // The follow start puts the shipped picture (1920 x 1080) on it: 4.3056 at a view of 18.
  ASSERT_GT(follow->mainBg->sprite.size.x, 0.f);
  EXPECT_FLOAT_EQ(child->transform()->localScale().x, 4.3055556f * 20.f / 18.f);
  controller->currentFov = 27.f;  // the stopped ship's view eases back from here
  // One frame at 3 degrees a second takes off 0.06, from 27 to 26.94, and the picture must already
  // use the new value in that same frame.
  world.Frame();
  EXPECT_FLOAT_EQ(controller->currentFov, 26.94f);
  EXPECT_FLOAT_EQ(child->transform()->localScale().x, 4.3055556f * 26.94f / 18.f);
}

// No aspect is set on the camera, so it has to come from the screen, whose zero height cannot be
// divided by. A square shape is below 1.7, hence 28, and without a ship the speed reads 0, which
// keeps that view.
TEST_F(FoVControllerTest, AZeroScreenHeightOrNoShipLeavesEveryValueFinite) {
  world->platform().screen().SetSize(1920, 0);
  eng::Ref<eng::Camera> camera = SpawnMainCamera();
  eng::Ref<FoVController> controller = camera->sceneObject()->AddComponent<FoVController>();
  world.Frames(3);
  EXPECT_EQ(controller->currentFov, 28.f);  // an unmeasurable screen counts as square
  EXPECT_TRUE(std::isfinite(camera->fieldOfView));
  EXPECT_EQ(controller->player_speed, 0.f);
}

// The routine runs on the controller beside its usual frame step and needs frames to pass between
// two looks at the ship. At (2, -1) the ship moves 0.04 and -0.02 in a 0.02 s frame, which divides
// back to the same velocity, signs included.
TEST_F(FoVControllerTest, CalcVelocityMeasuresTheShipOverAFrame) {
  eng::Ref<Duze> ship = SpawnShip();
  eng::Ref<FoVController> controller = SpawnController(1.78f);
  controller->StartRoutine(controller->CalcVelocity());
  ship->playerBody->SetVelocity({2.f, -1.f});
  world.Frames(3);
  EXPECT_NEAR(controller->currVel.x, 2.f, 1e-3f);
  EXPECT_NEAR(controller->currVel.y, -1.f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
