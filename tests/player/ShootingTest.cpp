/*
 * Drives the ship's shooting from input to bolt: the tap controller decides in each frame whether
 * a shot is due, and the shooter's ShootLaser turns it into a bolt, a beam or a refusal. The tests
 * either feed touches, keys and stick state through the world and run frames, or call ShootLaser
 * directly to isolate the second half. A shot is not finished when the call returns, so frames
 * must run before bolts are counted. The weapon in hand, the current bolt and the stamina are
 * static state shared by these classes. The fire gap runs on a clock that the tests advance by
 * hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "player/Ufo_Laser.h"
#include "tests/player/WeaponsFixture.h"
#include "world/Sounds.h"

namespace game {
namespace {

using C = DuzeDataController;

constexpr int32_t kJoystick = 0;
constexpr int32_t kTap = 1;
constexpr int32_t kAuto = 2;

// A ship in the shooting state with the laser in hand, its muzzle one unit to its right, a
// bolt template, and a main camera looking at the origin (one world unit is 108 pixels).
class ShootingTest : public testing::WeaponsFixture {
 protected:
  // The order matters: the bolt template is registered before it is loaded, and the ship exists
  // before the muzzle is attached to it. The weapon is set before the closing frame because the
  // shooter picks up its tag from the current weapon during a frame, and ShootLaser acts on that
  // tag.
  void SetUp() override {
    WeaponsFixture::SetUp();
    auto cam = world.Spawn("Main Camera", {0.f, 0.f, -10.f}).Tag("MainCamera").Add<eng::Camera>();
    // With an orthographic view the depth of a point does not shift its place on the screen, so
    // Screen() maps x and y by a plain scale.
    cam->orthographic = true;
    camera = cam;
    world.RegisterTemplate("Bolts/Laser", [](eng::ObjectBuilder& b) { b.Add<Ufo_Laser>(); });
    Ship({0.f, 0.f, 0.f}, false);
    muzzle = world.Spawn("ShootPos", {1.f, 0.f, 0.f});
    // Keeps the world position while parenting, so the muzzle stays at x = 1 whatever the ship's
    // own transform is.
    muzzle->transform()->SetParent(ship->transform(), true);
    shooter->ShootPos = muzzle;
    shooter->Bullet = world->LoadTemplate("Bolts/Laser");
    ship->inShootingState = true;
    ship->CurrentWeapon = Weapon{};
    ship->CurrentWeapon->id = Weapons::Laser;
    WeaponController::currentWeapon = Weapons::Laser;
    ShootControl(kJoystick);
    world.Frame();  // the controllers start; the tag follows the weapon
  }

  // Finds bolts by their component and searches afresh on each call. The pointers are not owning:
  // a list taken before bolts are destroyed must not be used afterwards.
  [[nodiscard]] std::vector<eng::SceneObject*> Bolts() {
    std::vector<eng::SceneObject*> out;
    for (eng::SceneObject* o : world->Objects(false))
      if (o->GetComponent<Ufo_Laser>()) out.push_back(o);
    return out;
  }
  [[nodiscard]] size_t BoltCount() { return Bolts().size(); }
  // The screen point of a world point (what a finger there touches).
  [[nodiscard]] eng::Vector2 Screen(eng::Vector3 w) const {
    const eng::Vector3 s = camera->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // A finger down for one frame and up in the next (a short tap).
  void Tap(eng::Vector3 at, int finger = 0) {
    // The press and the release each get a frame of their own, so the controller sees the touch
    // begin before it sees it end.
    world.input().BeginTouch(finger, Screen(at));
    Frames(1);
    world.input().EndTouch(finger);
    Frames(1);
  }

  eng::Ref<eng::Camera> camera;
  eng::Ref<eng::SceneObject> muzzle;
};

// Traces the gate with a gap of 500 ms: the first shot passes because no time is being measured
// yet, at exactly 500 ms the shot is refused, and at 501 ms it passes. The three frames run at 500
// ms also show that frames alone do not move this clock.
TEST_F(ShootingTest, TheFireGapPassesTheFirstShotAtOnceAndTheNextOnlyStrictlyAfterIt) {
  ShootControl(kJoystick);
  ship->allowShoot = true;
  world.Frame();
  EXPECT_EQ(BoltCount(), 1u);  // the stopwatch was not running
  // Despite its name, fireRate holds a gap in milliseconds, so a larger value means slower fire.
  EXPECT_FLOAT_EQ(tapShooter->fireRate, 500.f);
  AdvanceClockMs(500);
  world.Frames(3);
  EXPECT_EQ(BoltCount(), 1u);
  AdvanceClockMs(1);
  world.Frame();
  EXPECT_EQ(BoltCount(), 2u);
  EXPECT_TRUE(tapShooter->canShoot);
}

TEST_F(ShootingTest, JoystickModeWithTheStickAtRestFiresNothing) {
  ShootControl(kJoystick);
  ship->allowShoot = false;
  world.Frames(5);
  EXPECT_EQ(BoltCount(), 0u);
  // The stopwatch stays stopped because no shot was called for; the first push of the stick can
  // therefore fire without waiting.
  EXPECT_FALSE(tapShooter->stopwatch().IsRunning());
}

TEST_F(ShootingTest, NothingIsFiredOutsideTheShootingStateOrWithTheGravityBeam) {
  ShootControl(kJoystick);
  ship->allowShoot = true;
  // Each half removes one condition and keeps the stick pushed, so the missing bolt is due to that
  // condition alone.
  ship->inShootingState = false;
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 0u);
  ship->inShootingState = true;
  WeaponController::currentWeapon = Weapons::Gravity;
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 0u);
  EXPECT_EQ(shooter->tag, "Gravity");
}

TEST_F(ShootingTest, TheBoltFacesTheStickOrTheAim) {
  struct Case {
    const char* name;
    bool tap;
    float stickX;
    eng::Vector3 aim;
    // Only the horizontal side counts: left gives a yaw of 180 and right gives 0, and the tap at
    // (4, 1) stays at 0 although it is above the muzzle. A stick at rest falls back to the right.
    float yaw;
  } cases[] = {
      {"stick left", false, -0.5f, {}, 180.f},
      {"stick right", false, 0.5f, {}, 0.f},
      {"stick at rest", false, 0.f, {}, 0.f},
      {"tap on the left", true, 0.f, {-3.f, 0.f, 0.f}, 180.f},
      {"tap on the right", true, 0.f, {4.f, 1.f, 0.f}, 0.f},
  };
  // In tap mode with no finger down the controller adds no shots of its own, so each case has just
  // the bolt from its direct call, even with the stick off centre.
  ShootControl(kTap);
  for (const Case& c : cases) {
    // Clears the previous case's bolt, so that bolts[0] is the one just fired.
    for (eng::SceneObject* b : Bolts()) world->DestroyImmediate(b);
    ship->ShootJoystickMove = {c.stickX, 0.f};
    shooter->ShootLaser(c.tap, c.aim, {}, false, false);
    world.Frames(c.tap ? 2 : 1);  // the bolt appears at the end of the frame it is fired in
    const auto bolts = Bolts();
    ASSERT_EQ(bolts.size(), 1u) << c.name;
    const eng::Transform* t = bolts[0]->transform();
    EXPECT_NEAR(t->eulerAngles().y, c.yaw, 1e-3f) << c.name;
    // The muzzle is at x = 1, so each bolt starts at 0.5, the left-facing ones included: the
    // offset does not change sign with the direction.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << c.name;  // half a unit inside the muzzle
    // A bolt left under the ship would be carried along by the ship's later moves.
    EXPECT_EQ(t->parent(), nullptr) << c.name;
    EXPECT_EQ(bolts[0]->tag(), "Laser") << c.name;
  }
}

TEST_F(ShootingTest, TheBoltKeepsTheGunsRoll) {
  muzzle->transform()->SetLocalEulerAngles({0.f, 0.f, 30.f});
  shooter->ShootLaser(false, {}, {}, false, false);
  world.Frames(2);
  const auto bolts = Bolts();
  ASSERT_EQ(bolts.size(), 1u);
  // Turned half a turn about y, the gun's 30° tilt reads as 330° about z.
  EXPECT_NEAR(bolts[0]->transform()->eulerAngles().z, 330.f, 1e-3f);
  EXPECT_NEAR(bolts[0]->transform()->eulerAngles().y, 0.f, 1e-3f);
}

TEST_F(ShootingTest, EachShotCostsTheTablesStaminaUnlessTheAlternateGunFires) {
  C::SetCompleteTutorial(true);
  // Level 2 of the power source costs 0.3 stamina a shot, the amount taken off below.
  C::SetUpgradeElementLevel(UpgradePanelGUIElementController::UpgradePanelGUIElements::LG_PowerSource, 2);
  for (bool alternate : {false, true}) {
    ship->CurrentWeapon->isUsingAlternateVersion = alternate;
    // The wait matters for the second round too: without it, unchanged stamina could come from the
    // rate limit instead of the alternate gun.
    world->AdvanceRealTime(1.5);  // past the rate limit of unforced drains
    const float before = Duze::stamina;
    shooter->ShootLaser(false, {}, {}, false, false);
    world.Frame();
    EXPECT_FLOAT_EQ(Duze::stamina, alternate ? before : before - 0.3f) << alternate;
  }
}

TEST_F(ShootingTest, TheSpaceKeyFiresOnePlainShot) {
  ShootControl(kJoystick);
  // The stick is at rest and the key is tapped once, so a second bolt in the three frames would
  // mean that one press was counted twice.
  world.input().TapKey(eng::KeyCode::Space);
  world.Frames(3);
  EXPECT_EQ(BoltCount(), 1u);
}

TEST_F(ShootingTest, AnOverheatedGunRefusesWithTheButtonSound) {
  Duze::isLaserGunOverheated = true;
  eng::AudioManager::Current().ClearCalls();
  shooter->ShootLaser(false, {}, {}, false, false);
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 0u);
  // Stops the test here if nothing was played, since back() on an empty list is undefined.
  ASSERT_FALSE(eng::AudioManager::Current().calls().empty());
  EXPECT_EQ(eng::AudioManager::Current().calls().back().number, ToClip(Sounds::button_hit));
}

TEST_F(ShootingTest, WithoutAWeaponInHandTheShotWaitsASecondAndFiresNothing) {
  ship->CurrentWeapon.reset();
  shooter->ShootLaser(false, {}, {}, false, false);
  world.RunFor(1.2);
  EXPECT_EQ(BoltCount(), 0u);
  shooter->ShootLaser(true, {2.f, 0.f, 0.f}, {}, false, false);
  world.RunFor(0.5);
  ship->CurrentWeapon = Weapon{};  // back in hand during the wait
  world.RunFor(0.7);
  EXPECT_EQ(BoltCount(), 1u);
  // The delayed path has to release the hold as well, or later tap shots would be turned away.
  EXPECT_FALSE(shooter->alreadyShootingBurst);
}

// The first call raises alreadyShootingBurst at once, so the second, made before any frame, drops
// out. After one frame the shot is still pending; after two the bolt exists and the flag is down,
// and the third call gets through to make two bolts.
TEST_F(ShootingTest, ATapShotHoldsBackOtherTapShotsForTwoFrames) {
  ShootControl(kTap);
  shooter->ShootLaser(true, {3.f, 0.f, 0.f}, {}, true, false);
  EXPECT_TRUE(shooter->alreadyShootingBurst);
  EXPECT_TRUE(ship->isShootWithTap);
  shooter->ShootLaser(true, {3.f, 0.f, 0.f}, {}, true, false);  // ends without a shot
  world.Frame();
  EXPECT_EQ(BoltCount(), 0u);
  EXPECT_TRUE(shooter->alreadyShootingBurst);
  world.Frame();
  EXPECT_EQ(BoltCount(), 1u);
  EXPECT_FALSE(shooter->alreadyShootingBurst);
  shooter->ShootLaser(true, {3.f, 0.f, 0.f}, {}, true, false);
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 2u);
}

// The direction is taken from the muzzle, not from the ship: (1, 3) - (1, 0) gives (0, 3), scaled
// to (0, 1). Measured from the ship at the origin it would be about (0.32, 0.95). The animator
// gets the same direction times 5. All of this is set during the call, before a frame runs.
TEST_F(ShootingTest, ATapShotTurnsTheGunTowardsTheTarget) {
  ShootControl(kTap);
  shooter->ShootLaser(true, {1.f, 3.f, 0.f}, {}, true, false);  // straight above the muzzle
  EXPECT_FLOAT_EQ(ship->ShootJoystickMove.x, 0.f);
  EXPECT_FLOAT_EQ(ship->ShootJoystickMove.y, 1.f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), 5.f);
  EXPECT_TRUE(ship->allowShoot);
}

TEST_F(ShootingTest, TheTapAimFlagClearsTwoSecondsAfterTheLastTapShotInTapAndAutoModes) {
  for (int32_t mode : {kTap, kAuto, kJoystick}) {
    ShootControl(mode);
    // Starts the two seconds over for each mode; the checks at 1.9 s and 2.1 s then sit on either
    // side of the limit.
    shooter->timer = 0.f;
    ship->isShootWithTap = true;
    world.RunFor(1.9);
    EXPECT_TRUE(ship->isShootWithTap) << mode;
    world.RunFor(0.2);
    // In joystick mode nothing clears the flag, so it is still set after 2.1 s.
    EXPECT_EQ(ship->isShootWithTap, mode == kJoystick) << mode;
  }
}

TEST_F(ShootingTest, TapModeShootsAtAShortTapWhenItEnds) {
  ShootControl(kTap);
  world.input().BeginTouch(0, Screen({3.f, 1.f, 0.f}));
  Frames(1);
  EXPECT_EQ(BoltCount(), 0u);  // a touch in progress is no shot
  // The stopwatch starts as soon as the touch is handled, before there is any bolt; a running
  // stopwatch is no proof of a shot.
  EXPECT_TRUE(tapShooter->stopwatch().IsRunning());
  world.input().EndTouch(0);
  Frames(3);
  ASSERT_EQ(BoltCount(), 1u);
  EXPECT_NEAR(Bolts()[0]->transform()->eulerAngles().y, 0.f, 1e-3f);
  EXPECT_TRUE(ship->isShootWithTap);
}

TEST_F(ShootingTest, ALongPressDoesNotShoot) {
  ShootControl(kTap);
  world.input().BeginTouch(0, Screen({3.f, 1.f, 0.f}));
  // Thirty frames of 0.02 s hold the finger for about 0.6 s, beyond the 0.5 s at which a press
  // counts as long. Its end also puts pressTime back to 0 for the next touch.
  Frames(30);
  world.input().EndTouch(0);
  Frames(3);
  EXPECT_EQ(BoltCount(), 0u);
  EXPECT_FLOAT_EQ(tapShooter->pressTime, 0.f);
}

TEST_F(ShootingTest, WithTwoFingersDownTheSecondShoots) {
  ShootControl(kTap);
  // The two fingers are on opposite sides of the ship, so the yaw of the bolt tells which of them
  // was used as the aim.
  world.input().BeginTouch(0, Screen({4.f, 0.f, 0.f}));  // on the stick, stays down
  Frames(1);
  world.input().BeginTouch(1, Screen({-4.f, 0.f, 0.f}));
  Frames(1);
  world.input().EndTouch(1);
  Frames(3);
  ASSERT_EQ(BoltCount(), 1u);
  EXPECT_NEAR(Bolts()[0]->transform()->eulerAngles().y, 180.f, 1e-3f);  // towards the second finger
}

// The blocked box starts at the button's x and runs to the right, but reaches both up and down
// from its y. At 108 pixels a unit, a tap 32.4 pixels right and 54 above or below is blocked,
// while 10.8 pixels to the left, 75.6 to the right or 75.6 above shoots.
TEST_F(ShootingTest, ATapOnAButtonsBoxDoesNotShoot) {
  ShootControl(kTap);
  // A HUD button whose position is in screen pixels, as a canvas object's is.
  const eng::Vector2 at = Screen({2.f, 2.f, 0.f});
  world.Spawn("ShopButton", {at.x, at.y, 0.f});
  struct Case {
    const char* name;
    eng::Vector3 tap;
    bool shoots;
  } cases[] = {
      {"inside, above", {2.3f, 2.5f, 0.f}, false}, {"inside, below", {2.3f, 1.5f, 0.f}, false},
      {"left of the box", {1.9f, 2.f, 0.f}, true}, {"right of the box", {2.7f, 2.f, 0.f}, true},
      {"above the box", {2.3f, 2.7f, 0.f}, true},
  };
  for (const Case& c : cases) {
    for (eng::SceneObject* b : Bolts()) world->DestroyImmediate(b);
    // Lets the fire gap run out between cases, so that a missing bolt can only be the button's
    // doing.
    AdvanceClockMs(1000);
    Tap(c.tap);
    Frames(2);
    EXPECT_EQ(BoltCount(), c.shoots ? 1u : 0u) << c.name;
  }
  // After five taps the shared list still holds the button once: repeated taps add no duplicates.
  ASSERT_EQ(ShootTapController::sceneObjects.size(), 1u);
  EXPECT_EQ(ShootTapController::sceneObjects[0]->name(), "ShopButton");
}

TEST_F(ShootingTest, AutoModeShootsAtTheClosestTargetOrNotAtAll) {
  ShootControl(kAuto);
  ship->allowAutoShoot = true;
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 0u);  // no closest object: no shot, but the shot call was made
  // The call without a target has already used up the gap, which is why the clock moves 501 ms
  // before a shot at the target is expected.
  EXPECT_TRUE(tapShooter->stopwatch().IsRunning());
  EXPECT_FLOAT_EQ(tapShooter->fireRate, 500.f);

  auto target = world.Spawn("Wasp", {-3.f, 0.f, 0.f});
  ship->closestObject = eng::Ref<eng::Transform>(target->transform());
  AdvanceClockMs(501);
  world.Frames(3);
  ASSERT_EQ(BoltCount(), 1u);
  EXPECT_NEAR(Bolts()[0]->transform()->eulerAngles().y, 180.f, 1e-3f);
}

TEST_F(ShootingTest, AutoModeWithAutomaticAimOffShootsTapsAtTheClosestTarget) {
  ShootControl(kAuto);
  ship->allowAutoShoot = false;  // the gun is being stowed
  auto target = world.Spawn("Wasp", {-3.f, 0.f, 0.f});
  ship->closestObject = eng::Ref<eng::Transform>(target->transform());
  // Tap and target are on opposite sides, so a yaw of 180 shows that the tap only triggers the
  // shot and the closest object sets its direction.
  Tap({4.f, 0.f, 0.f});  // on the right
  Frames(2);
  ASSERT_EQ(BoltCount(), 1u);
  EXPECT_NEAR(Bolts()[0]->transform()->eulerAngles().y, 180.f, 1e-3f);  // at the target, on the left
}

// Mixes finger ids out of order, a cancel in the middle and a second end for finger 5. How many
// bolts result is not the point: four fingers touch, so four is the ceiling, and no exception may
// be logged.
TEST_F(ShootingTest, TheTapPathSurvivesAnyTouchOrder) {
  ShootControl(kTap);
  world.input().TapTouch(3, Screen({2.f, 0.f, 0.f}));
  Frames(3);
  world.input().BeginTouch(5, Screen({2.f, 0.f, 0.f}));
  world.input().BeginTouch(2, Screen({-2.f, 0.f, 0.f}));
  world.input().BeginTouch(9, Screen({1.f, 1.f, 0.f}));
  Frames(1);
  world.input().CancelTouch(2);
  world.input().EndTouch(5);
  Frames(1);
  world.input().EndTouch(9);
  world.input().EndTouch(5);
  Frames(4);
  EXPECT_LE(BoltCount(), 4u);
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
}

// A false result means a short tap has just ended, the case that shoots. A touch in progress gives
// true, so it holds fire in the same way as a long press.
TEST_F(ShootingTest, IsLongTounchFollowsTheTouchPhases) {
  world.Frame();  // a frame of 0.02 s
  ShootTapController& s = *tapShooter;
  eng::Touch t;
  t.phase = eng::TouchPhase::Began;
  // A leftover from an earlier touch, which Began must wipe.
  s.pressTime = 3.f;
  EXPECT_TRUE(s.IsLongTounch(t));
  EXPECT_FLOAT_EQ(s.pressTime, 0.f);
  t.phase = eng::TouchPhase::Moved;
  EXPECT_TRUE(s.IsLongTounch(t));
  t.phase = eng::TouchPhase::Stationary;
  EXPECT_TRUE(s.IsLongTounch(t));
  // Moved and Stationary together have added a single frame of 0.02 s.
  EXPECT_FLOAT_EQ(s.pressTime, 0.02f);
  for (eng::TouchPhase end : {eng::TouchPhase::Ended, eng::TouchPhase::Canceled}) {
    t.phase = end;
    // The limit is inclusive: 0.49 s is still a tap and leaves pressTime as it was, while 0.5 s is
    // long and resets it.
    s.pressTime = 0.49f;
    EXPECT_FALSE(s.IsLongTounch(t));
    EXPECT_FLOAT_EQ(s.pressTime, 0.49f);
    s.pressTime = 0.5f;
    EXPECT_TRUE(s.IsLongTounch(t));
    EXPECT_FLOAT_EQ(s.pressTime, 0.f);
  }
}

TEST_F(ShootingTest, ShotsTakeTheCurrentBoltAndKeepTheLastOneWhenHolstered) {
  auto other = world->LoadTemplate("Bolts/Laser");
  WeaponController::currentBullet = other;
  shooter->ShootLaser(false, {}, {}, false, false);
  EXPECT_EQ(shooter->Bullet, other);
  // An empty current bolt must not overwrite the shooter's own, or a shot after holstering would
  // have nothing to create.
  WeaponController::currentBullet = {};
  shooter->ShootLaser(false, {}, {}, false, false);
  EXPECT_EQ(shooter->Bullet, other);
}

TEST_F(ShootingTest, BeamTagsStartTheBeamInsteadOfABolt) {
  for (auto [weapon, tag] : {std::pair{Weapons::Gravity, "Gravity"}, std::pair{Weapons::Smaller, "Scaler"}}) {
    WeaponController::currentWeapon = weapon;
    // The frame is needed for the tag to catch up with the weapon; without it ShootLaser would act
    // on the previous tag.
    world.Frame();
    EXPECT_EQ(shooter->tag, tag);
    shooter->ShootLaser(true, {1.f, 2.f, 0.f}, {}, false, false);
  }
  world.Frames(2);
  EXPECT_EQ(BoltCount(), 0u);
  // The starts are kept in call order, so index 1 is the one made with the Scaler tag.
  ASSERT_EQ(shooter->beamStarts.size(), 2u);
  EXPECT_EQ(shooter->beamStarts[1].tapPosition, eng::Vector3(1.f, 2.f, 0.f));
  WeaponController::currentWeapon = Weapons::Shield;  // not a shooting weapon: the tag stays
  world.Frame();
  EXPECT_EQ(shooter->tag, "Scaler");
}

}  // namespace
}  // namespace game
