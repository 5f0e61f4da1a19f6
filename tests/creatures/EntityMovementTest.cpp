// The generic creature's movement: patrol points, flight requests, the repeating chase,
// turning, knock-back and bumps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Time.h"
#include "tests/creatures/CreatureFixture.h"

namespace game::testing {
namespace {

// Drives single creatures through their movement calls in a simulated world and checks the mover's
// target, speed and flags, or the body's velocity and rotation. The tests place a ship first,
// often at x = -40 so that it stays out of contact, then create the creature and step the world by
// frames of 0.02 s. Choices that use random numbers are either checked as ranges or fixed by
// scripting the shared generator before the call. Tests that loop over cases destroy what a case
// created, so that leftovers can't touch the next one.
class EntityMovementTest : public CreatureFixture {
 protected:
  // A NaN or infinity in one component is enough to fail. The tests need this because normalising
  // a zero-length direction would give NaN, and NaN then spreads through later positions and
  // rotations.
  static bool Finite(eng::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }
  static bool Finite(eng::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
  }
};

TEST_F(EntityMovementTest, PatrolPointsLieToTheRightOfTheBaseInsideTheSafeBand) {
  Ship({-40.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.5f, 0.f});
  // The bases at y = 2.2 and y = 4.8 lie 0.2 inside the band's edges of 2 and 5, so an unchecked
  // vertical offset would soon leave it.
  for (eng::Vector3 base :
       {eng::Vector3(0.f, 3.5f, 0.f), eng::Vector3(10.f, 2.2f, 0.f), eng::Vector3(-4.f, 4.8f, 0.f)}) {
    for (int i = 0; i < 100; ++i) {
      const eng::Vector3 p = cube->GetTargetPoint(base, false);
      EXPECT_GE(p.x, base.x + 1.f);
      EXPECT_LE(p.x, base.x + 1.7f + 3.f);
      EXPECT_GE(p.y, 2.f);
      EXPECT_LE(p.y, 5.f);
    }
  }
  // The zero vector stands for the creature's own position.
  const eng::Vector3 own = cube->GetTargetPoint({}, false);
  EXPECT_GE(own.x, 1.f);
  EXPECT_LE(own.x, 4.7f);
  // Both edges belong to the band: exactly 2 and exactly 5 are inside, and a hundredth beyond
  // either is outside.
  EXPECT_TRUE(EntityController::IsOutsideOfSafeArea({0.f, 1.99f}));
  EXPECT_FALSE(EntityController::IsOutsideOfSafeArea({0.f, 2.f}));
  EXPECT_FALSE(EntityController::IsOutsideOfSafeArea({0.f, 5.f}));
  EXPECT_TRUE(EntityController::IsOutsideOfSafeArea({0.f, 5.01f}));
}

TEST_F(EntityMovementTest, WithEveryPointBlockedTheFiftyFirstCandidateIsTakenUnchecked) {
  Ship({-40.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
  // Centre (5, 3) and full size 14 by 12 cover x from -2 to 12 and y from -3 to 9, which contains
  // all the candidates scripted below.
  Wall({5.f, 3.f, 0.f}, {14.f, 12.f});
  // a = 1.35, b = 0, then 50 re-draws; the last lands at p = (0.5, 0.5).
  eng::Random& random = eng::Random::Shared();
  random.Script({0.5, 0.5});
  // These 49 middle draws give (1.35 + 0.3, 3 - 0.3) = (1.65, 2.7), still in the wall, so the
  // search can't stop early.
  for (int i = 0; i < 49; ++i) random.Script({0.1, -0.1});
  random.Script({0.5, 0.5});
  const eng::Vector3 p = cube->GetTargetPoint({0.f, 3.f, 0.f}, false);
  // An empty script proves the count from below. A further re-draw would have used unscripted
  // numbers, and the exact end point checked next rules that out.
  EXPECT_EQ(random.scriptedCount(), 0u) << "exactly 50 re-draws";
  // A normal re-draw is scaled by 3, so 0.5 adds 1.5 to both coordinates and the point is (2.85,
  // 4.5).
  EXPECT_NEAR(p.x, 1.35f + 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, 3.f + 1.5f, 1e-5f);
  EXPECT_TRUE(cube->IsObjectHere({p.x, p.y})) << "inside the wall";

  // A run-away search reaches farther.
  random.Script({0.5, 0.5, 0.5, 0.5});
  for (int i = 0; i < 49; ++i) random.Script({0.1, -0.1});
  const eng::Vector3 far = cube->GetTargetPoint({0.f, 3.f, 0.f}, true);
  // The run-away factor is 5 instead of 3: 1.35 + 0.5 = 1.85, where a patrol search would end at
  // 1.65.
  EXPECT_NEAR(far.x, 1.35f + 0.1f * 5.f, 1e-5f);
}

TEST_F(EntityMovementTest, AnotherCreaturesColliderCountsAsFreeAWallDoesNot) {
  Ship({-40.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
  Creature(Type::Wasp, Behaviour::Unfriendly, {1.f, 3.f, 0.f});
  world.Frame();
  EXPECT_FALSE(cube->IsObjectHere({1.f, 3.f}));
  EXPECT_FALSE(cube->IsObjectHere({-3.f, 3.f}));
  Wall({-3.f, 3.f, 0.f}, {1.f, 1.f});
  EXPECT_TRUE(cube->IsObjectHere({-3.f, 3.f}));
  // The wall's right face is at x = -3 + 0.5 = -2.5. The probe at -2.35 is 0.15 away and touches
  // it, the one at -2.25 is 0.25 away and doesn't.
  EXPECT_TRUE(cube->IsObjectHere({-2.35f, 3.f})) << "within the probe's 0.2 units";
  EXPECT_FALSE(cube->IsObjectHere({-2.25f, 3.f}));
  // The first candidate (1, 3) sits on the wasp and is kept.
  eng::Random::Shared().Script({0.0, 0.5});
  EXPECT_EQ(cube->GetTargetPoint({0.f, 3.f, 0.f}, false), eng::Vector3(1.f, 3.f, 0.f));
}

// UpdatePathMovement picks a point, stores it as patrolTargetPoint and hands it to the mover with
// the base, the speed and the continuous flag. Speed depends on both kind and flag: a cube has 200
// on patrol but 1000 on a single flight.
TEST_F(EntityMovementTest, FlightsFillThePathMoverByKindAndAskForAPathAtOnce) {
  Ship({-40.f, 3.f, 0.f});
  struct Case {
    const char* name;
    Type type;
    bool continuous;
    float speed;
  };
  const Case cases[] = {{"cube patrol", Type::Cube, true, 200.f},
                        {"cube single flight", Type::Cube, false, 1000.f},
                        {"wasp single flight", Type::Wasp, false, 400.f},
                        {"squidblob single flight", Type::SquidBlob, false, 400.f}};
  for (const Case& c : cases) {
    auto creature = Creature(c.type, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
    auto mover = creature->GetComponent<TestNewMovement>();
    // The count is compared with its value before the call because the mover may already have
    // asked for a path while being set up.
    const int before = mover->updatePathCalls;
    const eng::Vector3 base{5.f, 3.f, 0.f};
    creature->UpdatePathMovement(base, c.continuous, false);
    EXPECT_EQ(mover->target, creature->patrolTargetPoint) << c.name;
    EXPECT_GT(mover->target.x, base.x) << c.name;
    EXPECT_EQ(mover->basePos, base) << c.name;
    EXPECT_EQ(mover->continuousMove, c.continuous) << c.name;
    EXPECT_FLOAT_EQ(mover->speed, c.speed) << c.name;
    EXPECT_TRUE(mover->allowMove) << c.name;
    // Exactly one more request, made inside the call: no frame runs between the call and this
    // check.
    EXPECT_EQ(mover->updatePathCalls, before + 1) << c.name;
    world->DestroyImmediate(creature->sceneObject());
  }
}

TEST_F(EntityMovementTest, PatrolsByKind) {
  Ship({-40.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
  eng::Ref<FieldOfView> cone =
      eng::ObjectBuilder(cube->sceneObject()).Child("FieldOfView").Add<FieldOfView>();
  // The link is set before the first frame, and after that frame the creature must have found the
  // FieldOfView component through it. StartPatrol below relies on that reference.
  cube->FieldOfViewGo = eng::Ref<eng::SceneObject>(cone->sceneObject());
  world.Frame();
  ASSERT_EQ(cube->_fieldOfView, cone);
  cube->StartPatrol();
  EXPECT_TRUE(cone->isOnScreen) << "the cube's scan starts with its first patrol";
  EXPECT_EQ(cube->GetComponent<TestNewMovement>()->basePos, cube->startPos);

  auto squid = Creature(Type::SquidBlob, Behaviour::Peaceful, {10.f, 3.f, 0.f});
  squid->StartPatrol();
  // StartPatrol leaves a squidblob where it is, unlike the cube, whose patrol is based on its
  // start position.
  EXPECT_FALSE(squid->GetComponent<TestNewMovement>()->allowMove);

  Options o;
  o.type = Type::Wasp;
  o.position = {20.f, 3.f, 0.f};
  auto wasp = Creature(o);
  // With canPatrol off, WaspStartPatrol still marks the wasp as ready and sets the detector radius
  // to 1.5. Just the flight itself is held back.
  wasp->canPatrol = false;
  wasp->WaspStartPatrol();
  EXPECT_TRUE(wasp->isReadyToRunAway);
  EXPECT_FLOAT_EQ(wasp->Detector->radius(), 1.5f);
  EXPECT_FALSE(wasp->GetComponent<TestNewMovement>()->allowMove) << "canPatrol off: no flight";
}

// The detector reacts to the ship entering, and isReadyToRunAway separates the two contacts: the
// first sets it and starts a patrol, the next one finds it set and attacks.
TEST_F(EntityMovementTest, AWaspPatrolsOnItsFirstContactAndAttacksOnItsNext) {
  Ship({-2.f, 3.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  auto wasp = Creature(o);
  world.Frame();
  ship->transform()->SetPosition({0.6f, 3.f, 0.f});
  world.Frames(2);
  EXPECT_TRUE(wasp->isReadyToRunAway);
  EXPECT_TRUE(wasp->GetComponent<TestNewMovement>()->allowMove);
  EXPECT_EQ(wasp->CurrentState, State::Idle);
  // Out and back in (the detector is now 1.5 units).
  ship->transform()->SetPosition({-3.f, 3.f, 0.f});
  world.Frames(2);
  ship->transform()->SetPosition({0.6f, 3.f, 0.f});
  world.Frames(2);
  EXPECT_EQ(wasp->CurrentState, State::Attack);
}

TEST_F(EntityMovementTest, AnObjectOnTheFriendLayerCountsAsThePlayerForTheDetector) {
  eng::LayerMask::SetLayerName(24, "Friend");
  eng::LayerMask::SetLayerName(12, "Enemy");
  Ship({-40.f, 3.f, 0.f});
  // The two layers differ in name alone, with the same position and collider, so a flight that
  // starts for 24 and not for 12 must come from the layer check.
  for (int layer : {12, 24}) {
    auto cube = Creature(Type::Cube, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
    world.Frame();
    auto visitor = world.Spawn("Visitor", {0.6f, 3.f, 0.f}).Layer(layer);
    visitor.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 0.1f});
    world.Frames(2);
    EXPECT_EQ(cube->GetComponent<TestNewMovement>()->allowMove, layer == 24) << layer;
    // Both objects go before the next layer is tried, otherwise the old visitor would stand in the
    // new cube's detector.
    world->DestroyImmediate(visitor.ref().get());
    world->DestroyImmediate(cube->sceneObject());
  }
}

// AttackDuze starts a repeating call named ContinueAttackDuze, which copies the ship's position
// into the mover's target and sets IsInFight. Between repeats the target stays as it was, even if
// the ship moves.
TEST_F(EntityMovementTest, TheRepeatingChaseFollowsTheShipEverySecondUntilCancelled) {
  Ship({-5.f, 3.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  auto wasp = Creature(o);
  world.Frame();
  auto mover = wasp->GetComponent<TestNewMovement>();

  // Refused while bouncing, without a running mover, or when not hostile; `force` overrides.
  wasp->isBouncing = true;
  wasp->AttackDuze(false);
  EXPECT_FALSE(wasp->IsInvoking("ContinueAttackDuze"));
  wasp->isBouncing = false;
  mover->SetEnabled(false);
  wasp->AttackDuze(false);
  EXPECT_FALSE(wasp->IsInvoking("ContinueAttackDuze"));
  mover->SetEnabled(true);
  wasp->CurrentEntityBehaviour = Behaviour::Peaceful;
  wasp->AttackDuze(false);
  EXPECT_FALSE(wasp->IsInvoking("ContinueAttackDuze"));
  wasp->AttackDuze(true);
  EXPECT_TRUE(wasp->IsInvoking("ContinueAttackDuze"));
  // The forced call left the repeat running. Without this cancel the next check that it has
  // started would pass even if AttackDuze did nothing.
  wasp->CancelAttackDuze();
  wasp->CurrentEntityBehaviour = Behaviour::Unfriendly;

  wasp->AttackDuze(false);
  ASSERT_TRUE(wasp->IsInvoking("ContinueAttackDuze"));
  // The first repeat comes with the very next frame, not after a full second.
  world.Frame();
  EXPECT_TRUE(ship->IsInFight);
  EXPECT_EQ(mover->target, eng::Vector3(-5.f, 3.f, 0.f));
  ship->transform()->SetPosition({-6.f, 3.f, 0.f});
  // Clearing the flag by hand makes its return below proof of a second run. After 45 frames (0.9
  // s) that run isn't due, after 55 (1.1 s) it is.
  ship->IsInFight = false;
  world.Frames(45);
  EXPECT_EQ(mover->target, eng::Vector3(-5.f, 3.f, 0.f)) << "not before a second";
  world.Frames(10);
  EXPECT_EQ(mover->target, eng::Vector3(-6.f, 3.f, 0.f));
  EXPECT_TRUE(ship->IsInFight);

  wasp->CancelAttackDuze();
  ship->transform()->SetPosition({-7.f, 3.f, 0.f});
  // 60 frames are 1.2 s, longer than one period, so a repeat that survived the cancel would have
  // moved the target to -7.
  world.Frames(60);
  EXPECT_EQ(mover->target, eng::Vector3(-6.f, 3.f, 0.f));
}

// For a cube the same repeat sets IsInFight but leaves the mover's target at the zero vector, so
// the cube isn't steered toward the ship.
TEST_F(EntityMovementTest, ACubesChaseOnlyKeepsTheFightGoing) {
  Ship({-5.f, 3.f, 0.f});
  auto cube = Creature(Type::Cube, Behaviour::Unfriendly);
  world.Frame();
  cube->AttackDuze(true);
  world.Frame();
  EXPECT_TRUE(ship->IsInFight);
  EXPECT_EQ(cube->GetComponent<TestNewMovement>()->target, eng::Vector3());
}

TEST_F(EntityMovementTest, ACreatureTurnsOneStepPerNewTargetAndNoneForARepeatedOne) {
  Ship({-40.f, 3.f, 0.f});
  auto wasp = Creature(Type::Wasp, Behaviour::Peaceful, {0.f, 3.f, 0.f});
  wasp->disableMove = true;  // no physics-step turning of its own
  world.Frame();
  const eng::Quaternion start = wasp->transform()->localRotation();
  wasp->RotateTowardsTargetPosition({0.f, 5.f, 0.f});  // 90 degrees
  const eng::Quaternion one = wasp->transform()->localRotation();
  EXPECT_FALSE(one == start);
  // One call covers a share of 4 times the frame time: with 0.02 s that is 0.08 of the way, or 7.2
  // degrees of a 90 degree turn.
  const eng::Quaternion expected =
      eng::Quaternion::Slerp(start, eng::Quaternion::Euler(0.f, 90.f, 0.f), 4.f * eng::Time::deltaTime());
  EXPECT_NEAR(eng::Quaternion::Angle(one, expected), 0.f, 1e-3f);
  wasp->RotateTowardsTargetPosition({0.f, 5.f, 0.f});
  EXPECT_EQ(wasp->transform()->localRotation().x, one.x);
  EXPECT_EQ(wasp->transform()->localRotation().y, one.y);
  // This point lies in the same direction as the last one, straight up. It still causes a step,
  // because repeats are recognised by the target's position and not by its angle.
  wasp->RotateTowardsTargetPosition({0.f, 6.f, 0.f});
  EXPECT_GT(eng::Quaternion::Angle(wasp->transform()->localRotation(), one), 0.f);

  // Its own position, the zero vector: defined, no NaN.
  wasp->RotateTowardsTargetPosition(wasp->transform()->position());
  EXPECT_TRUE(Finite(wasp->transform()->localRotation()));
}

TEST_F(EntityMovementTest, TurningTowardTheShipTurnsTheWaspOrTheCubesVisionCone) {
  Ship({0.f, 6.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  o.state = State::Attack;
  auto wasp = Creature(o);
  world.Frames(60);
  EXPECT_LT(
      eng::Quaternion::Angle(wasp->transform()->localRotation(), eng::Quaternion::Euler(0.f, 90.f, 0.f)),
      5.f);

  Options c;
  c.state = State::Attack;
  c.position = {3.f, 6.f, 0.f};
  c.name = "Cube";
  auto cube = Creature(c);
  auto cone = eng::ObjectBuilder(cube->sceneObject()).Child("Cone");
  cube->FieldOfViewGo = cone.ref();
  // The loop sets currentAttackSpeed back to zero after every frame, so all 60 frames start from
  // the same value while the cone turns.
  cube->AttackSpeed = 0.f;
  cube->currentAttackSpeed = 0.f;
  ship->transform()->SetPosition({3.f, 0.f, 0.f});  // straight below the cube: 270 degrees
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    cube->currentAttackSpeed = 0.f;
  }
  // Yaw -180 and yaw 180 are the same orientation, so the angle between the rotations is compared
  // rather than their components.
  EXPECT_LT(
      eng::Quaternion::Angle(cone.ref()->transform()->rotation(), eng::Quaternion::Euler(0.f, -180.f, 0.f)),
      5.f);
  EXPECT_EQ(cube->transform()->localRotation().w, 1.f) << "the cube's body does not turn";
}

// StartBounce sets the body's velocity to the given strength, directed from the hit point to the
// creature. The zero point is special and means the fixed diagonal (1, 1).
TEST_F(EntityMovementTest, KnockBackFromAPointOrFromTheZeroPointAndItsEnd) {
  Ship({-40.f, 3.f, 0.f});
  auto wasp = Creature(Type::Wasp, Behaviour::Unfriendly, {2.f, 3.f, 0.f});
  auto body = wasp->GetComponent<eng::Rigidbody2D>();
  wasp->StartBounce({0.f, 0.f}, 2.f);
  // Strength 2 along the diagonal gives 2 / 1.414 = 1.414 per axis. The true direction from the
  // origin to (2, 3) would give about 1.11 and 1.66 instead.
  const float k = 2.f / std::sqrt(2.f);
  EXPECT_NEAR(body->velocity().x, k, 1e-5f);
  EXPECT_NEAR(body->velocity().y, k, 1e-5f);
  EXPECT_TRUE(wasp->isBouncing);
  // The bounce still holds after 14 frames (0.28 s) and is over after 17 (0.34 s).
  world.Frames(14);
  EXPECT_TRUE(wasp->isBouncing);
  world.Frames(3);
  EXPECT_FALSE(wasp->isBouncing);

  // The position is read again because the first bounce has moved the wasp from its start.
  const eng::Vector3 now = wasp->transform()->position();
  wasp->StartBounce({now.x, now.y + 1.f}, 3.f);  // the hit above it pushes it down
  EXPECT_NEAR(body->velocity().x, 0.f, 1e-5f);
  EXPECT_NEAR(body->velocity().y, -3.f, 1e-5f);
  // A hit exactly at its position: no push, no NaN.
  const eng::Vector3 at = wasp->transform()->position();
  wasp->StartBounce({at.x, at.y}, 3.f);
  // The speed of -3 from the previous bounce is gone although no frame ran: StartBounce replaces
  // the velocity and doesn't add to it.
  EXPECT_EQ(body->velocity(), eng::Vector2(0.f, 0.f));
}

TEST_F(EntityMovementTest, BumpsShiftTheTargetBounceOffWallsAndNotOffCreatures) {
  Ship({-40.f, 3.f, 0.f});
  struct Case {
    const char* name;
    bool creature;
  };
  for (const Case& c : {Case{"a wall", false}, Case{"another creature", true}}) {
    Options o;
    o.type = Type::Wasp;
    o.state = State::Idle;
    auto wasp = Creature(o);
    // With its own movement off, the velocity set below is what carries the wasp into the
    // obstacle.
    wasp->disableMove = true;
    auto mover = wasp->GetComponent<TestNewMovement>();
    mover->target = {5.f, 3.f, 0.f};
    if (c.creature) {
      Options other;
      other.type = Type::SquidBlob;
      other.position = {0.7f, 3.f, 0.f};
      other.name = "Other";
      auto squid = Creature(other);
      // A static body stays put when hit, so both cases offer an immovable obstacle and differ
      // just in what it is.
      squid->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
    } else {
      Wall({0.9f, 3.f, 0.f}, {0.5f, 4.f});
    }
    wasp->GetComponent<eng::Rigidbody2D>()->SetVelocity({2.f, 0.f});
    // Waiting for the change and then checking the exact value shows that the first contact shifts
    // the target by one unit, from y = 3 to y = 2.
    ASSERT_TRUE(world.RunUntil([&] { return mover->target != eng::Vector3(5.f, 3.f, 0.f); }, 30)) << c.name;
    // Nothing below it: the target moves one unit down.
    EXPECT_EQ(mover->target, eng::Vector3(5.f, 2.f, 0.f)) << c.name;
    EXPECT_EQ(wasp->isBouncing, !c.creature) << c.name;
    if (!c.creature) {
      EXPECT_FLOAT_EQ(wasp->currentAttackSpeed, wasp->AttackSpeed) << c.name;
    }
    // The roots are collected before any is destroyed, because destroying would change the world's
    // objects during the walk. Children go with their parent, and the reference is tested again in
    // case an object has already gone.
    std::vector<eng::Ref<eng::SceneObject>> roots;
    for (eng::SceneObject* obj : world->Objects(true))
      if (obj->name() != "Duze" && !obj->transform()->parent()) roots.emplace_back(obj);
    for (const auto& root : roots)
      if (root) world->DestroyImmediate(root.get());
    world.Frame();
  }
}

// The ship reaches each creature by its own velocity, so the contact comes from the physics step.
// At 3 units per second it covers the 2 units between the start positions in about 34 frames,
// within the limit of 60.
TEST_F(EntityMovementTest, ACubeBumpedByTheShipAttacksAWaspIsOnlyKnockedBack) {
  Ship({-2.f, 3.f, 0.f});
  ship->GetComponent<eng::Rigidbody2D>()->SetVelocity({3.f, 0.f});
  Options cubeOptions;
  cubeOptions.position = {0.f, 3.f, 0.f};
  cubeOptions.behaviour = Behaviour::Peaceful;  // its detector alone would not make it attack
  cubeOptions.name = "Cube";
  auto cube = Creature(cubeOptions);
  cube->canPatrol = false;
  ASSERT_TRUE(world.RunUntil([&] { return cube->CurrentState == State::Attack; }, 60));

  ship->transform()->SetPosition({8.f, 3.f, 0.f});
  // The velocity is set again because the bump with the cube may have changed it.
  ship->GetComponent<eng::Rigidbody2D>()->SetVelocity({3.f, 0.f});
  Options waspOptions;
  waspOptions.type = Type::Wasp;
  waspOptions.position = {10.f, 3.f, 0.f};
  waspOptions.name = "Wasp";
  auto wasp = Creature(waspOptions);
  wasp->canPatrol = false;
  ASSERT_TRUE(world.RunUntil([&] { return wasp->isBouncing; }, 60));
  EXPECT_NE(wasp->CurrentState, State::Attack);
  EXPECT_GT(wasp->GetComponent<eng::Rigidbody2D>()->velocity().x, 0.f) << "pushed away from the ship";
}

// GetNewTargetOnCollision tries down, right, up and left in that order and returns the first free
// direction. A ray that misses may also report a point of (0, 0), so the point can't tell a hit
// from a miss.
TEST_F(EntityMovementTest, TheFreeDirectionIsToldByTheHitFlagEvenForAHitAtTheOrigin) {
  Ship({-40.f, 3.f, 0.f});
  auto wasp = Creature(Type::Wasp, Behaviour::Unfriendly, {0.f, 1.f, 0.f});
  EXPECT_EQ(wasp->GetNewTargetOnCollision(), eng::Vector2(0.f, -1.f));
  // A floor whose top face passes through the origin: the down ray hits at exactly (0, 0).
  Wall({0.f, -0.5f, 0.f}, {2.f, 1.f}, "Floor");
  ASSERT_EQ(eng::Physics2D::Raycast({0.f, 1.f}, {0.f, -1.f}).point, eng::Vector2(0.f, 0.f));
  EXPECT_EQ(wasp->GetNewTargetOnCollision(), eng::Vector2(1.f, 0.f));
  Wall({3.f, 1.f, 0.f}, {1.f, 1.f}, "Right");
  EXPECT_EQ(wasp->GetNewTargetOnCollision(), eng::Vector2(0.f, 1.f));
  Wall({0.f, 4.f, 0.f}, {1.f, 1.f}, "Up");
  // Down, right and up are blocked by now, which leaves left.
  EXPECT_EQ(wasp->GetNewTargetOnCollision(), eng::Vector2(-1.f, 0.f));
}

TEST_F(EntityMovementTest, AShipExactlyOnACreatureGivesNoNaN) {
  Ship({0.f, 3.f, 0.f});
  Options o;
  o.type = Type::Wasp;
  o.state = State::Attack;
  auto wasp = Creature(o);
  Options c;
  c.state = State::Attack;
  c.name = "Cube";
  auto cube = Creature(c);
  cube->FieldOfViewGo = eng::ObjectBuilder(cube->sceneObject()).Child("Cone").ref();
  for (int i = 0; i < 10; ++i) {
    // The ship is put back before each frame, since the physics step may push overlapping bodies
    // apart and the zero distance would be lost.
    ship->transform()->SetPosition(wasp->transform()->position());
    world.Frame();
    wasp->RotateTowardsDuze();
    cube->RotateTowardsDuze();
  }
  EXPECT_TRUE(Finite(wasp->transform()->position()));
  EXPECT_TRUE(Finite(wasp->transform()->localRotation()));
  EXPECT_TRUE(Finite(cube->FieldOfViewGo->transform()->rotation()));
  EXPECT_TRUE(Finite(cube->transform()->position()));
}

TEST_F(EntityMovementTest, PlanRoutePlacesRingsAlongAStraightLineOfFreeNodes) {
  Ship({-40.f, 3.f, 0.f});
  // An empty template is enough, because the test just counts how many copies the route creates.
  world.RegisterTemplate("Rings", [](eng::ObjectBuilder&) {});
  auto wasp = Creature(Type::Wasp, Behaviour::Unfriendly, {0.f, 3.f, 0.f});
  eng::Random::Shared().Script({1.0, 0.0});  // (2, 0) from the local position
  wasp->PlanRoute(false);
  // One attempt sufficed: with no obstacle near, the first drawn target gives a free line.
  EXPECT_EQ(wasp->planCounter, 1);
  ASSERT_EQ(wasp->RouteNodes.size(), 5u);
  EXPECT_NEAR(wasp->RouteNodes.back().x, 2.f, 1e-5f);
  EXPECT_EQ(Copies("Rings"), 5);
  wasp->CheckNode();
  // Five nodes over 2 units are 0.4 apart, so the first node CheckNode takes up is at 0.4 and the
  // last at 2.
  EXPECT_NEAR(wasp->CurrentPositionHolder.x, 0.4f, 1e-5f);
}

}  // namespace
}  // namespace game::testing
