/*
 * Puts the ship through automatic aiming, shoot input and weapon changes, then reads the fields,
 * animator layers and animator floats that result. The aim tests follow one path: targets carry an
 * AutoShootTargetController, ArmLaser supplies the shooting state and a weapon, and the next
 * world.Frame makes the choice shown by closestObject, closestDistance and isAutoShootActive.
 * WeaponChangeTest extends the same fixture with two weapon models and follows a change through
 * simulated time. State is set by hand right before the frame or call under test, so the order of
 * those lines matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "creatures/FieldOfView.h"
#include "engine/math/Random.h"
#include "engine/render/Texture2D.h"
#include "game/GameControl.h"
#include "player/ASPriority.h"
#include "player/AutoShootTargetController.h"
#include "tests/player/WeaponsFixture.h"

namespace game {
namespace {

// Animator layer indices. They have to agree with the layer order in the ship's animator, whose
// state paths start with "Moving Layer." and "Shooting Layer.".
constexpr int kMoving = 1;
constexpr int kShooting = 2;

class AimingTest : public testing::WeaponsFixture {
 protected:
  // A negative priority leaves ASPriority off, and such a target scores as if its priority were
  // 100. Zero still adds the component. The controller is returned because its aimPoint is what
  // closestObject gets compared with.
  eng::Ref<AutoShootTargetController> Target(eng::Vector3 at, float priority = -1.f) {
    auto b = world.Spawn("Target", at);
    if (priority >= 0.f) b.Add<ASPriority>()->priority = priority;
    return b.Add<AutoShootTargetController>();
  }
  // Meets both conditions for picking a target: the shooting state and a weapon in hand. The
  // Weapon has to be assigned before its id is written, because CurrentWeapon can be empty.
  void ArmLaser() {
    ship->inShootingState = true;
    ship->CurrentWeapon = Weapon{};
    ship->CurrentWeapon->id = Weapons::Laser;
  }
  [[nodiscard]] std::string StateOf(int layer) const {
    return std::string(animator->GetCurrentAnimatorStateInfo(layer).fullPath);
  }
};

// The score is distance plus priority and the lowest one wins, provided it lies below a limit.
// Without a boss fight 4.9 + 100 = 104.9 is picked while 4.5 + 100.5 = 105 is not, so 105 itself
// is already out. A boss fight raises the limit: 105.1 passes, 109 does not. In the preference
// case 3 + 90 = 93 beats 1 + 100 = 101.
TEST_F(AimingTest, TheAutomaticAimPicksTheBestScoreWithinTheLimit) {
  struct T {
    eng::Vector3 at;
    float priority;  // < 0: no ASPriority
  };
  struct Case {
    const char* name;
    std::vector<T> targets;
    bool bossFight;
    int picked;  // index into targets, -1 for none
  } cases[] = {
      {"100 at 4.9", {{{4.9f, 0.f, 0.f}, -1.f}}, false, 0},
      {"100 at 5.1 is out of range", {{{5.1f, 0.f, 0.f}, -1.f}}, false, -1},
      {"100 at 5.1 in a boss fight", {{{5.1f, 0.f, 0.f}, -1.f}}, true, 0},
      {"100 at 9 in a boss fight is found, not picked", {{{0.f, 9.f, 0.f}, -1.f}}, true, -1},
      {"a preferred target further away", {{{1.f, 0.f, 0.f}, 100.f}, {{3.f, 0.f, 0.f}, 90.f}}, false, 1},
      {"equal scores: the first", {{{0.f, 2.f, 0.f}, -1.f}, {{-2.f, 0.f, 0.f}, -1.f}}, false, 0},
      {"priorities above 100 shorten the reach",
       {{{4.f, 3.f, 0.f}, 101.f}, {{4.5f, 0.f, 0.f}, 100.5f}},
       false,
       -1},
      {"no target", {}, false, -1},
  };
  ShootControl(2);
  Ship();
  for (const Case& c : cases) {
    // World and ship live through all the cases, so the controller's static state is reset here
    // and the targets are destroyed at the end of the pass. A leftover target could otherwise win
    // a later case.
    AutoShootTargetController::ResetForTests();
    // Filled in the order of c.targets, so that c.picked indexes both lists.
    std::vector<eng::Ref<AutoShootTargetController>> made;
    for (const T& t : c.targets) made.push_back(Target(t.at, t.priority));
    ArmLaser();
    ship->allowAutoShoot = true;
    ship->isInBossFight = c.bossFight;
    world.Frame();
    EXPECT_EQ(ship->isAutoShootActive, c.picked >= 0) << c.name;
    if (c.picked >= 0) {
      EXPECT_EQ(ship->closestObject, made[static_cast<size_t>(c.picked)]->aimPoint()) << c.name;
    } else {
      EXPECT_FALSE(ship->closestObject) << c.name;
    }
    for (auto& t : made) world->DestroyImmediate(t->sceneObject());
  }
}

// A target 9 away scores 109, too much even in a boss fight. The search results stay filled all
// the same, so a non-empty targetObjects or a finite closestDistance does not mean that something
// was picked; isAutoShootActive tells that.
TEST_F(AimingTest, TheFoundTargetsAreKeptEvenWhenNoneIsPicked) {
  ShootControl(2);
  Ship();
  ship->isInBossFight = true;
  auto t = Target({0.f, 9.f, 0.f});
  ArmLaser();
  ship->allowAutoShoot = true;
  world.Frame();
  ASSERT_EQ(ship->targetObjects.size(), 1u);
  EXPECT_FALSE(ship->closestObject);
  EXPECT_FALSE(ship->isAutoShootActive);
  EXPECT_FLOAT_EQ(ship->closestDistance, 109.f);
  (void)t;
}

TEST_F(AimingTest, APriorityOnTheParentCountsForAnAimPointChild) {
  ShootControl(2);
  Ship();
  auto boss = world.Spawn("Boss", {3.f, 0.f, 0.f});
  boss.Add<ASPriority>()->priority = 50.f;
  auto eye = boss.Child("ASTarget", {0.f, 4.f, 0.f});  // 5 from the ship
  eye.Add<ASPriority>()->priority = 500.f;             // the child's own is not read
  boss.Add<AutoShootTargetController>();
  ArmLaser();
  ship->allowAutoShoot = true;
  world.Frame();
  EXPECT_TRUE(ship->isAutoShootActive);
  EXPECT_EQ(ship->closestObject.get(), eye.transform());
  // 5 for the distance to the eye plus 50 from the boss. Measuring to the boss itself would give
  // 53, and reading the eye's own priority 505.
  EXPECT_FLOAT_EQ(ship->closestDistance, 55.f);
}

// The target would score 101 and be picked, so each half of the test fails to pick for one reason
// only: first the missing weapon, then the missing shooting state.
TEST_F(AimingTest, NoTargetIsPickedOutsideTheShootingStateOrWithoutAWeapon) {
  ShootControl(2);
  Ship();
  auto t = Target({1.f, 0.f, 0.f});
  ship->allowAutoShoot = true;
  ship->inShootingState = true;  // but nothing in hand
  world.Frame();
  EXPECT_FALSE(ship->isAutoShootActive);
  ArmLaser();
  ship->inShootingState = false;
  world.Frame();
  EXPECT_FALSE(ship->isAutoShootActive);
  // Infinity means that no score was taken, unlike the 109 left behind by a target that was found
  // but lay too far off.
  EXPECT_EQ(ship->closestDistance, std::numeric_limits<float>::infinity());
  (void)t;
}

TEST_F(AimingTest, WithoutAutomaticAimTheChoiceAndTheViewConeAreDropped) {
  ShootControl(2);
  Ship();
  auto cone = world.Spawn("FieldOfView").Add<FieldOfView>();
  ship->FieldOfViewGo = eng::Ref<eng::SceneObject>(cone->sceneObject());
  ship->_fieldOfView = cone;
  // Any transform will do as the old choice; it only has to be set so that the frame has something
  // to drop.
  ship->closestObject = eng::Ref<eng::Transform>(cone->transform());
  ship->isAutoShootActive = true;
  ship->allowAutoShoot = false;
  world.Frame();
  EXPECT_FALSE(ship->closestObject);
  EXPECT_FALSE(ship->isAutoShootActive);
  // The cone is stopped once, then switched off and forgotten by the ship. Its scene object
  // survives, which is why it can still be asked for its state.
  EXPECT_EQ(cone->stopFovCalls, 1);
  EXPECT_FALSE(cone->sceneObject()->activeSelf());
  EXPECT_FALSE(ship->_fieldOfView);
}

// The stick values reach the animator multiplied by 5: 0.2 becomes 1, -0.4 becomes -2 and -1
// becomes -5.
TEST_F(AimingTest, ShootInputSetsTheAimFloatsAndRebindsFromTheIdleState) {
  Ship({}, false);
  ship->inShootingState = true;
  // The 4 is a marker. A rebind puts the parameter back to 0, so its value afterwards tells
  // whether a rebind took place.
  animator->SetInteger("RandomIdleVal", 4);
  ship->ChangeShootAnimation(true, 0.2f, -0.4f);  // the shooting layer shows its idle state
  EXPECT_TRUE(ship->allowShoot);
  EXPECT_TRUE(ship->isShootWithTap);
  EXPECT_EQ(ship->ShootJoystickMove, eng::Vector2(0.2f, -0.4f));
  EXPECT_FLOAT_EQ(animator->GetFloat("Horizontal"), 1.f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), -2.f);
  EXPECT_EQ(animator->GetInteger("RandomIdleVal"), 0);  // rebound
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kMoving), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kShooting), 1.f);

  // Leaves the idle state of the shooting layer, which is the condition for the rebind. The marker
  // is set again because the first call wiped it.
  animator->Play("Shooting Layer.weapon_aim_generic", kShooting);
  animator->SetInteger("RandomIdleVal", 4);
  ship->ChangeShootAnimation(true, -1.f, 0.f);
  EXPECT_EQ(animator->GetInteger("RandomIdleVal"), 4);  // no rebind outside the idle state
  EXPECT_FLOAT_EQ(animator->GetFloat("Horizontal"), -5.f);
}

// Each row breaks one condition: the stick is at rest, the shooting flag is off, or the ship is
// outside the shooting state. Any one of them is enough to stop.
TEST_F(AimingTest, ShootInputAtRestOrOutsideTheShootingStateStopsShooting) {
  Ship({}, false);
  for (auto [shootingState, isShooting, h, v] :
       {std::tuple{true, true, 0.f, 0.f}, std::tuple{true, false, 1.f, 0.f},
        std::tuple{false, true, 1.f, 1.f}}) {
    ship->inShootingState = shootingState;
    // Both flags are raised again in each pass, so finding them false must be the work of the
    // call.
    ship->allowShoot = true;
    ship->isShootWithTap = true;
    ship->ChangeShootAnimation(isShooting, h, v);
    EXPECT_FALSE(ship->allowShoot);
    EXPECT_FALSE(ship->isShootWithTap);
  }
}

// SwitchTargetMode takes no argument and reads inShootingState, so the flag has to be set before
// the call.
TEST_F(AimingTest, SwitchTargetModeSetsTheLayersAndTheClaw) {
  Ship({}, false);
  auto detector = world.Spawn("GrabDetector");
  grab->grabDetect = detector;
  auto material = world->CreateDataAsset<eng::Material>();
  ship->CurrentMapMat = material;
  ship->DefaultTexture = std::make_shared<eng::Texture2D>(2, 2);
  material->mainTexture = std::make_shared<eng::Texture2D>(4, 4);

  ship->inShootingState = true;
  // Gives the claw something to let go of when the shooting state begins.
  grab->item = world.Spawn("Crate");
  ship->SwitchTargetMode();
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kMoving), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kShooting), 1.f);
  EXPECT_FALSE(detector->activeSelf());
  EXPECT_EQ(grab->releaseCalls, 1);
  EXPECT_EQ(material->mainTexture, ship->DefaultTexture);

  ship->inShootingState = false;
  ship->SwitchTargetMode();
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kMoving), 1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kShooting), 0.f);
  EXPECT_TRUE(detector->activeSelf());
  // Still one: going back to moving does not release a second time.
  EXPECT_EQ(grab->releaseCalls, 1);
}

// Starts with the gravity model shown and the laser model hidden. WeaponList holds the laser at
// index 0 and gravity at index 1.
class WeaponChangeTest : public AimingTest {
 protected:
  void SetUp() override {
    AimingTest::SetUp();
    Ship({}, false);
    gravityModel = world.Spawn("GravityGun");
    laserModel = world.Spawn("LaserGun").Active(false);
    // Ids and models are filled in before the list is built, because the braces copy both structs.
    Weapon laser;
    laser.id = Weapons::Laser;
    laser.weapon = laserModel;
    Weapon gravity;
    gravity.id = Weapons::Gravity;
    gravity.weapon = gravityModel;
    ship->WeaponList = {laser, gravity};
    body = ship->GetComponent<eng::Rigidbody2D>();
  }
  eng::Ref<eng::SceneObject> gravityModel, laserModel;
  eng::Ref<eng::Rigidbody2D> body;
};

// The change has two timed halves. The old model stays visible for 0.4 s while it is taken off,
// then the models swap and the new one is put on. SelectedWeapon reads Changing until the second
// half ends, and the drag is lowered from the start until then.
TEST_F(WeaponChangeTest, LaserWhileTheGravityModelShowsTakesOffThenOn) {
  ship->EquipWeapon(Weapons::Laser);
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::Changing);
  EXPECT_FALSE(animator->GetBool("CanEnterIdleState"));
  EXPECT_FALSE(animator->GetBool("UnequipWeapon"));
  EXPECT_FLOAT_EQ(body->drag(), 1.f);
  EXPECT_EQ(StateOf(kShooting), "Shooting Layer.weapon_take_off_generic");
  world.RunFor(0.38);
  EXPECT_TRUE(gravityModel->activeSelf());
  world.RunFor(0.04);  // 0.4 s have passed
  EXPECT_FALSE(gravityModel->activeSelf());
  EXPECT_TRUE(laserModel->activeSelf());
  EXPECT_EQ(StateOf(kShooting), "Shooting Layer.weapon_take_on_generic");
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::Changing);
  // 0.38 + 0.04 + 0.45 = 0.87 s since the call, by which time the second wait is over too.
  world.RunFor(0.45);
  EXPECT_FLOAT_EQ(body->drag(), 3.f);
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::Laser);
  EXPECT_TRUE(animator->GetBool("CanEnterIdleState"));
  ASSERT_TRUE(ship->CurrentWeapon);
  EXPECT_EQ(ship->CurrentWeapon->id, Weapons::Laser);
}

// With no model to take off or put on there is nothing to wait for, so the results are read
// straight after the call, without a frame in between.
TEST_F(WeaponChangeTest, UnequippedWithNoModelShownSkipsBothWaits) {
  gravityModel->SetActive(false);
  ship->inShootingState = true;
  ship->isBusy = true;
  ship->CurrentWeapon = ship->WeaponList[0];
  auto stick = world.Spawn("ShootStick").Add<eng::DynamicJoystick>();
  ship->_dynamicShootJoystick = stick;
  ship->EquipWeapon(Weapons::UnEquipped);
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::UnEquipped);
  EXPECT_TRUE(animator->GetBool("UnequipWeapon"));
  EXPECT_FALSE(ship->inShootingState);
  EXPECT_FALSE(ship->isBusy);
  EXPECT_FALSE(ship->CurrentWeapon);
  EXPECT_FALSE(stick->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kMoving), 1.f);
}

// The laser change is cut off at 0.2 s, before its swap at 0.4 s. Had it gone on, the laser model
// would have appeared during the following second.
TEST_F(WeaponChangeTest, ANewChangeStopsTheOneUnderWay) {
  ship->EquipWeapon(Weapons::Laser);
  world.RunFor(0.2);
  ship->EquipWeapon(Weapons::Gravity);
  world.RunFor(1.0);
  EXPECT_EQ(GameControl::SelectedWeapon, Weapons::Gravity);
  EXPECT_TRUE(gravityModel->activeSelf());
  EXPECT_FALSE(laserModel->activeSelf());
  ship->ResetWeapons();
  EXPECT_FALSE(gravityModel->activeSelf());
}

TEST_F(AimingTest, WhileIdleTheMainIdlePlaysWithARandomVariant) {
  Ship();
  ship->isIdle = true;
  world.Frame();
  EXPECT_EQ(StateOf(kMoving), "Moving Layer.idle_main_generic");
  // A second generator seeded from the same time repeats the ship's draw, which gives an exact
  // number to expect. The bounds must match the ship's, and the seed's time must not move in
  // between.
  eng::Random pinned = eng::Random::TimeSeeded();
  EXPECT_EQ(animator->GetInteger("RandomIdleVal"), pinned.Range(1, 10));
  EXPECT_EQ(ship->rnd, animator->GetInteger("RandomIdleVal"));
}

TEST_F(AimingTest, InTheShootingStateTheStickSetsTheAimUnlessATapOrATargetDoes) {
  Ship();
  ArmLaser();
  ship->JoystickMove = {0.3f, -0.2f};
  world.Frame();
  // The expected value is read back from the ship after the frame, and the factor here is 10, not
  // the 5 of the shoot input.
  EXPECT_FLOAT_EQ(animator->GetFloat("Horizontal"), 10.f * ship->JoystickMove.x);
  EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), 10.f * ship->JoystickMove.y);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(kShooting), 1.f);  // rebound from the idle state
  ShootControl(2);
  auto target = Target({2.f, 0.f, 0.f});
  // The first pass has a tap and no automatic aim, the second the reverse. The 7 is a marker: a
  // stick at (1, 1) would have overwritten it with 10.
  for (int which = 0; which < 2; ++which) {
    animator->SetFloat("Vertical", 7.f);
    ship->isShootWithTap = which == 0;
    ship->allowAutoShoot = which == 1;  // the target gets picked
    ship->JoystickMove = {1.f, 1.f};
    world.Frame();
    EXPECT_EQ(ship->isAutoShootActive, which == 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), 7.f) << which;
  }
}

TEST_F(AimingTest, InFlightTheVelocitySetsTheFloatsAndTheIdleStateDrawsANewVariant) {
  Ship();
  // The rebind needs the idle state, so the moving layer is put there first.
  animator->Play("Moving Layer.idle_main_generic", kMoving);
  ship->duzeVelocity = {1.5f, -0.5f};
  world.Frame();
  EXPECT_FLOAT_EQ(animator->GetFloat("Horizontal"), ship->duzeVelocity.x);
  EXPECT_FLOAT_EQ(animator->GetFloat("Vertical"), ship->duzeVelocity.y);
  eng::Random pinned = eng::Random::TimeSeeded();
  // Bounds of 1 and 100 here, where idling draws with 1 and 10.
  EXPECT_EQ(ship->rnd, pinned.Range(1, 100));
  EXPECT_EQ(StateOf(kMoving), "Moving Layer.fly_generic");  // rebound to the default state
}

}  // namespace
}  // namespace game
