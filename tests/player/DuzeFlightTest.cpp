// The ship's flight: stick input to velocity in every state, the beam-held objects, the tilt
// targets, the ceiling kept over the ground and the stop that dialogs use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainPath2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "player/GrabController.h"
#include "player/PlayerTypes.h"
#include "tests/game/GameFixture.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/GroundDistanceHelper.h"

namespace game {
namespace {

// Top speeds 8 and 5 (shooting state), engine level 0.
constexpr const char* kVariables =
    R"([{"CommonKey":"duze_max_speed","Value":8},{"CommonKey":"duze_max_speed_in_ss","Value":5},)"
    R"({"CommonKey":"duze_max_health","Value":100},{"CommonKey":"duze_max_stamina","Value":100}])";

// The fixture resets the ship's static state on both sides of each test and feeds the settings
// from memory, so the expected speeds can be worked out from kVariables. Tests call Ship() first,
// then either call the movement methods directly or let frames run.
class DuzeFlight : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The ship keeps static state, CurrentNormalizedForce for one, which outlives a test's world.
    // Clearing it here and again in TearDown keeps one test's velocity out of the next.
    Duze::ResetForTests();
    RegisterPlayerTypes();
    Resource("Settings/Variables", kVariables);
    // The engine hum, so its pitch can be read.
    Resource("Audio/AudioCatalog",
             R"([{"kind":"sound","number":30,"name":"duze_engine","length":2,"loop":true}])");
  }
  void TearDown() override {
    Duze::ResetForTests();
    GameFixture::TearDown();
  }

  // A ship without gravity at `at`, with its position clamp.
  Duze& Ship(eng::Vector3 at = {}) {
    auto o = world.Spawn("Duze", at).Tag("DUZE");
    // Gravity is off so that a velocity read back after some frames comes from the flight code and
    // not from falling.
    o.Add<eng::Rigidbody2D>(eng::Rigidbody2D::Def{.gravityScale = 0.f});
    bounds = o.Add<Boundaries>().component();
    ship = o.Add<Duze>().component();
    return *ship;
  }

  // Both references are empty until Ship() runs; FlyTo depends on that.
  eng::Ref<Duze> ship;
  eng::Ref<Boundaries> bounds;
};

// One row of the velocity table: the flags to set, the raw stick input and the velocity expected.
// Flags default to false, so a row names only what differs from free flight.
struct MoveCase {
  const char* state;
  bool shooting = false;
  bool energyRunningOut = false;
  bool carrying = false;
  bool upDownOnly = false;
  bool leftRightOnly = false;
  eng::Vector2 input;
  eng::Vector2 velocity;
};

TEST_F(DuzeFlight, MovePlayerSetsTheVelocityByState) {
  Duze& duze = Ship();
  const MoveCase cases[] = {
      {.state = "free", .input = {1.f, -0.5f}, .velocity = {8.f, -4.f}},
      {.state = "shooting, inside the dead zone",
       .shooting = true,
       .input = {0.5f, 0.5f},
       .velocity = {0.f, 0.f}},
      {.state = "shooting, one axis past it", .shooting = true, .input = {0.8f, 0.f}, .velocity = {4.f, 0.f}},
      {.state = "shooting, just inside it",
       .shooting = true,
       .input = {0.69f, -0.69f},
       .velocity = {0.f, 0.f}},
      {.state = "energy running out",
       .energyRunningOut = true,
       .input = {1.f, -0.6f},
       .velocity = {0.5f, -0.3f}},
      {.state = "energy out while shooting",
       .shooting = true,
       .energyRunningOut = true,
       .input = {0.8f, 0.f},
       .velocity = {0.4f, 0.f}},
      {.state = "carrying: the shooting speed without a dead zone",
       .carrying = true,
       .input = {0.5f, 0.5f},
       .velocity = {2.5f, 2.5f}},
      {.state = "up and down only", .upDownOnly = true, .input = {1.f, 1.f}, .velocity = {0.f, 8.f}},
      {.state = "left and right only", .leftRightOnly = true, .input = {1.f, 1.f}, .velocity = {8.f, 0.f}},
  };
  // One ship goes through the whole table, so each pass writes all five flags; a flag left out
  // here would leak from one row into the next.
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.state);
    duze.inShootingState = c.shooting;
    duze.isEnergyRunningOut = c.energyRunningOut;
    duze.isMovingItem = c.carrying;
    duze.allowUpDownOnly = c.upDownOnly;
    duze.allowLeftRightOnly = c.leftRightOnly;
    // The last argument is false for the player's steering and true for the intro flight, which
    // follows other rules.
    duze.MovePlayer(c.input.x, c.input.y, false);
    const eng::Vector2 body = duze.playerBody->velocity();
    EXPECT_FLOAT_EQ(body.x, c.velocity.x);
    EXPECT_FLOAT_EQ(body.y, c.velocity.y);
    EXPECT_FLOAT_EQ(duze.duzeVelocity.x, c.velocity.x);
    EXPECT_FLOAT_EQ(duze.duzeVelocity.y, c.velocity.y);
    // Despite its name, this static holds the full velocity, up to 8 here, and not a vector of
    // length 1.
    EXPECT_FLOAT_EQ(Duze::CurrentNormalizedForce.x, c.velocity.x);
    EXPECT_FLOAT_EQ(Duze::CurrentNormalizedForce.y, c.velocity.y);
    EXPECT_EQ(Duze::CurrentNormalizedForce.z, 0.f);
    // The stick reading keeps the locks but not the dead zone.
    const eng::Vector2 stick{c.upDownOnly ? 0.f : c.input.x, c.leftRightOnly ? 0.f : c.input.y};
    // With shooting input (0.5, 0.5) the ship stands still, yet JoystickMove reads 0.675 on both
    // axes. Code that reads the stick direction therefore still gets one inside the dead zone.
    EXPECT_FLOAT_EQ(duze.JoystickMove.x, stick.x * 1.35f);
    EXPECT_FLOAT_EQ(duze.JoystickMove.y, stick.y * 1.35f);
    // The pitch rises with speed by a tenth per unit: at rest it is 1, and at velocity (4, 0) it
    // is 1.4.
    EXPECT_FLOAT_EQ(duze.duzeEngineSound.pitch(), 1.f + c.velocity.magnitude() / 10.f);
  }
}

TEST_F(DuzeFlight, MovePlayerIgnoresCallsWhileBouncingOrFlyingIn) {
  Duze& duze = Ship();
  // Sets a known velocity of 0.5 × 8 = 4, so that the ignored calls below have something to leave
  // unchanged.
  duze.MovePlayer(0.5f, 0.f, false);
  duze.isBouncing = true;
  duze.MovePlayer(-1.f, 1.f, false);
  // An intro call is dropped while bouncing too, and it must not leave IsPlayingIntroMove set, or
  // the player would be locked out with no flight under way.
  duze.MovePlayer(-1.f, 1.f, true);
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().x, 4.f);
  EXPECT_FALSE(duze.IsPlayingIntroMove);

  // The intro flight takes the ship; a player's call during it changes nothing at all.
  duze.isBouncing = false;
  // The intro call sets the flag itself and moves at the normal top speed. MovePlayer does not
  // clear the flag afterwards; whoever ends the flight has to.
  duze.MovePlayer(1.f, 0.f, true);
  EXPECT_TRUE(duze.IsPlayingIntroMove);
  duze.MovePlayer(0.f, -1.f, false);
  EXPECT_TRUE(duze.IsPlayingIntroMove);
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().x, 8.f);
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().y, 0.f);

  // Once the level manager ends the flight, the player steers again.
  duze.IsPlayingIntroMove = false;
  duze.MovePlayer(0.f, -1.f, false);
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().y, -8.f);
}

// Idle needs three things at once: zero input, no tap shooting and no auto shooting. Each step
// breaks just one of them, so a failure points to its cause.
TEST_F(DuzeFlight, IdleOnlyWithoutInputAndWithoutShooting) {
  Duze& duze = Ship();
  duze.MovePlayer(0.f, 0.f, false);
  EXPECT_TRUE(duze.isIdle);
  duze.MovePlayer(0.1f, 0.f, false);
  EXPECT_FALSE(duze.isIdle);
  duze.isShootWithTap = true;
  duze.MovePlayer(0.f, 0.f, false);
  EXPECT_FALSE(duze.isIdle);
  // Cleared first so that auto shooting alone has to keep the ship from being idle.
  duze.isShootWithTap = false;
  duze.isAutoShootActive = true;
  duze.MovePlayer(0.f, 0.f, false);
  EXPECT_FALSE(duze.isIdle);
}

TEST_F(DuzeFlight, NoInputMakesTheVelocityOrRotationNaN) {
  Duze& duze = Ship();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The bad values sit between two zero inputs: the last one shows that a NaN or infinity does not
  // linger in the velocity, the angles or the rotation.
  const eng::Vector2 inputs[] = {{0.f, 0.f}, {nan, 0.5f}, {inf, -inf}, {0.f, 0.f}};
  for (const eng::Vector2& in : inputs) {
    duze.MovePlayer(in.x, in.y, false);
    // The frames let the tilt and the turn work on the new velocity. A NaN there would spread
    // through the quaternion, which is why all four parts are checked.
    world.Frames(5);
    const eng::Vector2 v = duze.playerBody->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    const eng::Quaternion q = duze.transform()->rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_TRUE(std::isfinite(duze.FaceAngle) && std::isfinite(duze.RotationAngle));
  }
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().x, 0.f);
}

// Upward input scales by 3 × vertical + 1, downward input by 1 + vertical, and the result is
// clamped to 0.1 to 1. So -0.25 gives 0.75, and 0.5 gives 2.5, cut to 1.
TEST_F(DuzeFlight, ChangeSizeScalesFromTheVerticalStickOnly) {
  Duze& duze = Ship();
  auto rock = world.Spawn("Rock", {2.f, 1.f, 0.f});
  struct Case {
    float horizontal;
    float vertical;
    float scale;
  };
  const Case cases[] = {
      {0.f, 0.5f, 1.f},                         // 3 × 0.5 + 1, clamped
      {0.f, -0.95f, 0.1f},                      // 0.05, clamped
      {0.f, -0.4f, 0.6f},    {1.f, 0.f, 0.6f},  // no vertical input: unchanged, whatever the horizontal one
      {-1.f, -0.25f, 0.75f},
  };
  // The rows share one rock and their order matters: the row with no vertical input expects the
  // 0.6 that the row before it left behind.
  for (const Case& c : cases) {
    duze.ChangeSize(rock.object(), c.horizontal, c.vertical);
    const eng::Vector3 s = rock.transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, c.scale) << c.vertical;
    EXPECT_FLOAT_EQ(s.y, c.scale) << c.vertical;
    // Only x and y carry the size; the z scale is set to zero.
    EXPECT_EQ(s.z, 0.f);
  }
}

TEST_F(DuzeFlight, ChangeSizeKeepsTheVisibleCentreOnTheBeam) {
  Duze& duze = Ship();
  // A box drawn off its pivot: the centre of the drawing moves as it shrinks.
  auto rock = world.Spawn("Rock", {2.f, 1.f, 0.f});
  auto drawing = rock.Add<eng::SpriteRenderer>();
  drawing->localBounds = eng::Bounds({1.f, 1.f, 0.f}, {2.f, 2.f, 0.f});
  // This is where the drawing's centre starts: pivot (2, 1) plus the local centre (1, 1). At scale
  // 0.5 the centre would slide to (2.5, 1.5), so ChangeSize has to shift the object by (0.5, 0.5)
  // to hold it at (3, 2).
  duze.ScaleObjectCenter = {3.f, 2.f, 0.f};
  duze.ChangeSize(rock.object(), 0.f, -0.5f);
  const eng::Vector3 centre = drawing->bounds().center;
  EXPECT_NEAR(centre.x, 3.f, 1e-5f);
  EXPECT_NEAR(centre.y, 2.f, 1e-5f);
  EXPECT_FLOAT_EQ(rock.transform()->localPosition().z, -0.4f);
}

TEST_F(DuzeFlight, MoveObjectShiftsTheHeldObjectAndPointsTheStickAtIt) {
  Duze& duze = Ship({1.f, 0.f, 0.f});
  auto rock = world.Spawn("Rock", {2.f, 3.f, 0.f});
  auto body = rock.Add<eng::Rigidbody2D>().component();
  // Zero input must be a complete no-op: the object keeps its depth and its gravity. Only a real
  // shift takes it out of gravity and moves it to z -0.4.
  duze.MoveObject(rock.object(), 0.f, 0.f);
  EXPECT_EQ(rock.transform()->localPosition(), eng::Vector3(2.f, 3.f, 0.f));
  EXPECT_EQ(body->gravityScale(), 1.f);

  // Each call moves the object by 0.025 per unit of input, so (1, -2) adds (0.025, -0.05).
  // JoystickMove then becomes the vector from the ship to the object: 2.025 - 1 = 1.025 across and
  // 2.95 up.
  duze.MoveObject(rock.object(), 1.f, -2.f);
  const eng::Vector3 p = rock.transform()->localPosition();
  EXPECT_FLOAT_EQ(p.x, 2.025f);
  EXPECT_FLOAT_EQ(p.y, 2.95f);
  EXPECT_FLOAT_EQ(p.z, -0.4f);
  EXPECT_EQ(body->gravityScale(), 0.f);
  EXPECT_FLOAT_EQ(duze.JoystickMove.x, 1.025f);
  EXPECT_FLOAT_EQ(duze.JoystickMove.y, 2.95f);
}

TEST_F(DuzeFlight, ABouncedGravityObjectMovesBackTwiceAsFarForAQuarterSecond) {
  Duze& duze = Ship();
  auto rock = world.Spawn("Rock", {0.f, 2.f, 0.f});
  duze.isUsingBeam = true;
  duze.GravityObject = rock.object();
  duze.isGravityObjectBouncing = true;
  // With the beam on and an object held, the stick drives the object. The bounce turns the usual
  // 0.025 step into -0.05, the opposite way and twice as long.
  duze.UpdateMovement(1.f, 0.f);
  EXPECT_FLOAT_EQ(rock.transform()->localPosition().x, -0.05f);
  EXPECT_EQ(duze.playerBody->velocity(), eng::Vector2::zero);  // the ship itself stays
  world.Frames(12);                                            // 0.24 s
  EXPECT_TRUE(duze.isGravityObjectBouncing);
  // A frame lasts 0.02 s, so the thirteenth reaches 0.26 s and passes the quarter second. The next
  // push is a normal one: -0.05 + 0.025 = -0.025.
  world.Frames(1);
  EXPECT_FALSE(duze.isGravityObjectBouncing);
  duze.UpdateMovement(1.f, 0.f);
  EXPECT_FLOAT_EQ(rock.transform()->localPosition().x, -0.025f);
}

// Checks only whether the stick reaches the ship, not how fast it goes. Being dead, cubed or
// stopped blocks it, carrying blocks it until the item hangs, and the beam blocks it only while it
// has an object.
TEST_F(DuzeFlight, UpdateMovementRoutesTheStickByState) {
  Duze& duze = Ship();
  auto rock = world.Spawn("Rock", {0.f, 2.f, 0.f});
  struct Case {
    const char* state;
    std::function<void()> set;
    bool shipMoves;
  };
  auto grab = ship->sceneObject()->AddComponent<GrabController>();
  const Case cases[] = {
      {"free", [] {}, true},
      {"dead", [&] { duze.isDead = true; }, false},
      {"cube", [&] { duze.isCubed = true; }, false},
      {"stopped", [&] { duze.StopDuzeMovement = true; }, false},
      {"carrying before the item hangs", [&] { duze.isMovingItem = true; }, false},
      {"carrying with the item hanging",
       [&] {
         duze.isMovingItem = true;
         grab->grabDetected = true;
       },
       true},
      {"beam without an object", [&] { duze.isUsingBeam = true; }, true},
      {"shrink beam on an object",
       [&] {
         duze.isUsingBeam = true;
         duze.ScaleObject = rock.object();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    duze.isDead = duze.isCubed = duze.StopDuzeMovement = duze.isMovingItem = duze.isUsingBeam = false;
    grab->grabDetected = false;
    duze.ScaleObject = nullptr;
    // A blocked state leaves the velocity as it was, so the last row's motion has to be cleared
    // here. It runs after the flags are reset and before the row sets its own.
    duze.MovePlayer(0.f, 0.f, false);
    c.set();
    duze.UpdateMovement(0.f, 1.f);
    EXPECT_EQ(duze.playerBody->velocity().y > 0.f, c.shipMoves);
  }
}

// ---------------------------------------------------------------- tilt

TEST_F(DuzeFlight, TiltTargetsFollowTheVelocityInEachMode) {
  Duze& duze = Ship();
  world.Frame();
  struct Case {
    const char* mode;
    bool carrying;
    bool shooting;
    float velocityX;
    float faceAngle;
  };
  const Case cases[] = {
      {"flying", false, false, -0.5f, 22.5f},  {"flying fast to the right", false, false, 3.f, -45.f},
      {"carrying", true, false, -0.5f, 2.5f},  {"carrying while shooting", true, true, -0.5f, 2.5f},
      {"shooting", false, true, -0.5f, 0.05f}, {"shooting fast to the left", false, true, -7.f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    duze.isMovingItem = c.carrying;
    duze.inShootingState = c.shooting;
    duze.duzeVelocity = {c.velocityX, 0.f};
    // The vertical part differs from the 0 in duzeVelocity on purpose: a roll of -0.6 × 5 = -3 can
    // only come from this static.
    Duze::CurrentNormalizedForce = {c.velocityX, -0.6f, 0.f};
    world.Frame();
    EXPECT_FLOAT_EQ(duze.FaceAngle, c.faceAngle);
    EXPECT_FLOAT_EQ(duze.RotationAngle, -3.f);
  }
}

TEST_F(DuzeFlight, TheShipTurnsTowardsItsTiltUnlessShooting) {
  Duze& duze = Ship();
  duze.MovePlayer(-0.1f, 0.4f, false);  // velocity (-0.8, 3.2): face 36, roll 16
  // The ship turns gradually, so it gets 60 frames, or 1.2 s, and then has to be within half a
  // degree.
  world.Frames(60);
  const eng::Quaternion target = eng::Quaternion::Euler(0.f, 36.f, 16.f);
  EXPECT_LT(eng::Quaternion::Angle(duze.transform()->rotation(), target), 0.5f);

  duze.isShooting = true;
  const eng::Quaternion held = duze.transform()->rotation();
  // Zero input moves the tilt target back to level. Without this the ship would already be at its
  // target, and a still rotation would prove nothing about shooting.
  duze.MovePlayer(0.f, 0.f, false);
  world.Frames(10);
  EXPECT_LT(eng::Quaternion::Angle(duze.transform()->rotation(), held), 0.01f);
}

// ---------------------------------------------------------------- ceiling over the ground

class DuzeCeiling : public DuzeFlight {
 protected:
  // A flat piece of ground with its top at `top` between x0 and x1.
  void Ground(float x0, float x1, float top, bool terrainPath = false, bool marked = true) {
    // The box is one unit thick, so its centre lies half a unit below the wanted top. Ground(-10,
    // 10, 2) is centred at (0, 1.5) and 20 wide.
    auto g = world.Spawn("Ground", {(x0 + x1) / 2.f, top - 0.5f, 0.f});
    g.Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {x1 - x0, 1.f}});
    // Leaves a plain collider. The ship takes a collider as ground only if it carries one of the
    // two components below.
    if (!marked) return;
    if (terrainPath) {
      g.Add<eng::TerrainPath2D>();
    } else {
      g.Add<GroundDistanceHelper>();
    }
  }
  // The level manager with only the camera the ship sets (its own set-up kept from running).
  void Level() {
    auto cam = world.Spawn("Main Camera").Add<CameraFollow>();
    camera = cam.component();
    auto gh = world.Spawn("GameHandler").Add<GameHandler>();
    gh->SetEnabled(false);
    gh->cameraFollow = camera;
    handler = gh.component();
  }
  // Places the ship directly, without steering, then runs one frame so that the ceiling is worked
  // out for the new spot.
  void FlyTo(eng::Vector3 p) {
    ship->transform()->SetPosition(p);
    world.Frame();
  }

  eng::Ref<CameraFollow> camera;
  eng::Ref<GameHandler> handler;
};

// Over marked ground the ceiling goes 3.5 above its top: 2 gives 5.5 and 6 gives 9.5. The camera's
// upper limit stays 2 below the ceiling and its lower limit stays at -8.
TEST_F(DuzeCeiling, RisesOverHighGroundAndReturnsToTheFirstCeiling) {
  Ground(-10.f, 10.f, 2.f);
  Ground(20.f, 30.f, 6.f, /*terrainPath=*/true);
  Ground(40.f, 50.f, -3.f);
  Level();
  Ship({0.f, 4.f, 0.f});
  struct Step {
    const char* where;
    eng::Vector3 at;
    float ceiling;  // the clamp's maxY
  };
  // The order of the steps is part of the test. At y 8 the ship is above the first ceiling of 7.2,
  // so 9.5 is kept; at y 5 it may drop to 7.2. After that, ground at y 2 no longer brings it down
  // to 5.5, so the same spot gives two answers.
  const Step steps[] = {
      {"over ground at y 2", {0.f, 4.f, 0.f}, 5.5f},
      {"over higher ground", {25.f, 7.f, 0.f}, 9.5f},
      {"over low ground, high up: kept", {45.f, 8.f, 0.f}, 9.5f},
      {"over low ground, under the first ceiling", {45.f, 5.f, 0.f}, 7.2f},
      {"back over ground at y 2", {0.f, 4.f, 0.f}, 7.2f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where);
    FlyTo(s.at);
    EXPECT_FLOAT_EQ(ship->defBoundMax, 7.2f);
    EXPECT_FLOAT_EQ(bounds->maxY, s.ceiling);
    EXPECT_FLOAT_EQ(camera->maxY, s.ceiling - 2.f);
    EXPECT_FLOAT_EQ(camera->minY, -8.f);
    // The pair stored keeps the camera's upper limit first.
    EXPECT_EQ(ship->GetBoundaries(), eng::Vector2(s.ceiling - 2.f, -8.f));
  }
}

TEST_F(DuzeCeiling, UnmarkedGroundOrNoGroundChangesNothing) {
  Ground(-10.f, 10.f, 2.f, false, /*marked=*/false);
  Level();
  Ship({0.f, 4.f, 0.f});
  world.Frames(2);
  // The ground ends at x 10. The values below are those the components start with, so they show
  // that neither stop wrote anything.
  FlyTo({30.f, 4.f, 0.f});  // nothing below
  EXPECT_EQ(bounds->maxY, 4.f);
  EXPECT_EQ(ship->defBoundMax, 0.f);
  EXPECT_EQ(camera->maxY, 2.f);
  EXPECT_EQ(camera->minY, -6.f);
}

// The ship reaches the camera through the level manager, so a camera in the scene is not enough:
// it keeps its limit of 2 and the stored pair stays zero.
TEST_F(DuzeCeiling, WithoutTheLevelManagerOnlyTheClampChanges) {
  Ground(-10.f, 10.f, 2.f);
  auto cam = world.Spawn("Main Camera").Add<CameraFollow>();
  Ship({0.f, 4.f, 0.f});
  world.Frame();
  EXPECT_FLOAT_EQ(bounds->maxY, 5.5f);
  EXPECT_EQ(cam->maxY, 2.f);
  EXPECT_EQ(ship->GetBoundaries(), eng::Vector2(0.f, 0.f));
}

// ---------------------------------------------------------------- stop

class DuzeSticks : public DuzeFlight {
 protected:
  // A joystick filling a 400-pixel square at the centre of the overlay canvas.
  template <class T>
  eng::Ref<T> Stick(const char* name, const char* tag) {
    auto area = world.Spawn(name).Rect().Tag(tag);
    area.transform()->SetParent(canvas->transform(), false);
    static_cast<eng::RectTransform*>(area.transform())->SetSizeDelta({400.f, 400.f});
    auto pad = world.Spawn(std::string(name) + "Pad").Rect();
    pad.transform()->SetParent(area.transform(), false);
    // Half of 200 is the full throw of 100 pixels, which makes the 60-pixel drag in Hold a reading
    // of 0.6.
    static_cast<eng::RectTransform*>(pad.transform())->SetSizeDelta({200.f, 200.f});
    auto stick = area.template Add<T>().component();
    stick->background = static_cast<eng::RectTransform*>(pad.transform());
    return stick;
  }
  // A finger down at the centre, then 60 pixels right: 0.6 to the right (a floating pad
  // appears under the finger first).
  static void Hold(eng::Joystick& stick) {
    eng::PointerEventData e(eng::EventSystem::current());
    e.position = {960.f, 540.f};
    stick.OnPointerDown(e);
    e.position.x += 60.f;
    stick.OnDrag(e);
  }
  void Ui() {
    canvas = world.Spawn("Canvas").Rect().Add<eng::Canvas>().component();
    world.Spawn("EventSystem").Add<eng::EventSystem>();
  }

  eng::Ref<eng::Canvas> canvas;
};

TEST_F(DuzeSticks, FreezesTheShipAndLetsGoOfEveryStick) {
  Ui();
  auto fixed = Stick<eng::FixedJoystick>("Joystick", "Joystick");
  auto dynamic = fixed->sceneObject()->AddComponent<eng::DynamicJoystick>();
  dynamic->background = fixed->background;
  auto shoot = Stick<eng::DynamicJoystick>("ShootJoystick", "ShootJoystick");
  // The sticks must exist before the ship: it picks them up as it is added, and the check below
  // runs without a frame in between.
  Duze& duze = Ship();
  ASSERT_TRUE(duze._fixedJoystick && duze._dynamicJoystick && duze._dynamicShootJoystick);
  shoot->sceneObject()->SetActive(true);
  world.Frame();  // the canvas takes the screen's size
  for (eng::Joystick* s :
       {static_cast<eng::Joystick*>(fixed.get()), static_cast<eng::Joystick*>(dynamic.get()),
        static_cast<eng::Joystick*>(shoot.get())}) {
    Hold(*s);
    // Makes sure each stick reads something first; otherwise the zero directions after the stop
    // would pass for sticks that were never held.
    ASSERT_NE(s->Horizontal(), 0.f);
  }
  world.Frame();
  ASSERT_GT(duze.playerBody->velocity().x, 0.f);  // steered by the fixed stick

  // Two flags hold the ship: StopDuzeMovement keeps UpdateMovement from passing the stick on, and
  // IsPlayingIntroMove makes MovePlayer ignore the player. The velocity, the static copy and the
  // sticks are cleared as well, so no old motion carries on.
  duze.StopMovement();
  EXPECT_TRUE(duze.StopDuzeMovement);
  EXPECT_TRUE(duze.IsPlayingIntroMove);
  EXPECT_EQ(duze.playerBody->velocity(), eng::Vector2::zero);
  EXPECT_EQ(Duze::CurrentNormalizedForce, eng::Vector3::zero);
  EXPECT_EQ(fixed->Direction(), eng::Vector2::zero);
  EXPECT_EQ(dynamic->Direction(), eng::Vector2::zero);
  EXPECT_EQ(shoot->Direction(), eng::Vector2::zero);

  // Held again while stopped: the ship stays put.
  Hold(*fixed);
  world.Frames(3);
  EXPECT_EQ(duze.playerBody->velocity(), eng::Vector2::zero);

  // Control back as a dialog gives it.
  duze.StopDuzeMovement = false;
  // Both flags have to be cleared, as either one alone still blocks the stick. The finger is still
  // down on the fixed stick, so one frame is enough to move the ship again.
  duze.IsPlayingIntroMove = false;
  duze.MovePlayer(0.f, 0.f, false);
  world.Frame();
  EXPECT_GT(duze.playerBody->velocity().x, 0.f);
}

// The choice depends on which stick exists, not on which is held: a fixed stick at rest still wins
// over a dynamic one in use. Only when its reference is null does the dynamic stick steer, here at
// 0.6 × 8 = 4.8.
TEST_F(DuzeSticks, TheShipFollowsTheFirstMoveStickPresent) {
  Ui();
  auto fixed = Stick<eng::FixedJoystick>("Joystick", "Joystick");
  auto dynamic = fixed->sceneObject()->AddComponent<eng::DynamicJoystick>();
  dynamic->background = fixed->background;
  Duze& duze = Ship();
  world.Frame();
  Hold(*dynamic);  // the fixed stick, read first, stays at rest
  world.Frame();
  EXPECT_EQ(duze.playerBody->velocity(), eng::Vector2::zero);
  duze._fixedJoystick = nullptr;  // a level with only the dynamic stick
  world.Frame();
  EXPECT_FLOAT_EQ(duze.playerBody->velocity().x, 0.6f * 8.f);
}

// With no canvas and no sticks, all three joystick references are empty, and both StopMovement and
// the frame update have to cope with that.
TEST_F(DuzeSticks, WorksWithoutAnyJoystick) {
  Duze& duze = Ship();
  duze.MovePlayer(1.f, 0.f, false);
  duze.StopMovement();
  world.Frame();
  EXPECT_TRUE(duze.StopDuzeMovement);
  EXPECT_EQ(duze.playerBody->velocity(), eng::Vector2::zero);
  // The log is checked as well, since a failure inside a frame may show up only there and leave
  // the values above correct.
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 0u);
}
}  // namespace
}  // namespace game
