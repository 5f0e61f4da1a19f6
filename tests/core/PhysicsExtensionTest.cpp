/*
 * Checks overlap tests, projectile formulas, hit sorting, jump speeds and explosion forces against
 * values worked out by hand. The projectile helpers take a speed or a velocity vector, and gravity
 * either as an argument or from the engine's global physics settings, so a test that changes those
 * has to restore them. The array forms are compared with the single-value forms. The rigid body
 * tests need a world, and the explosion test also steps it to turn force into velocity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Extensions/Physics2DExtension.h"
#include "core/Extensions/PhysicsExtension.h"
#include "core/Extensions/Rigidbody2DExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

using eng::Vector2;
using eng::Vector3;
namespace px = vexa::PhysicsExtension;

namespace {

// The bounds differ by function: InsideCircle and the box test exclude mere touching, while Hit
// and the rectangle test include it. For the box, the nearest point to (2, .5, .5) is (1, .5, .5),
// at distance 1, so radius 1 fails and 1.01 passes. For the rectangle, the half width is 1, which
// leaves a gap of 3 - 1 = 2 for the radius to cover.
TEST(PhysicsExtension, OverlapTests) {
  struct Case {
    const char* name;
    bool got;
    bool want;
  };
  const Vector3 o{};
  const Vector3 c1{-1.f, -1.f, 0.f}, c2{1.f, -1.f, 0.f}, c3{1.f, 1.f, 0.f}, c4{-1.f, 1.f, 0.f};
  const Case cases[] = {
      {"inside circle is strict at the radius", px::InsideCircle(o, 2.f, {2.f, 0.f, 0.f}), false},
      {"inside circle just within", px::InsideCircle(o, 2.f, {1.99f, 0.f, 0.f}), true},
      {"hit is inclusive at the radius", px::Hit(o, {0.f, 3.f, 0.f}, 3.f), true},
      {"hit beyond the radius", px::Hit(o, {0.f, 3.01f, 0.f}, 3.f), false},
      {"box-sphere touching only", px::AABBCircleIntersection(o, {1.f, 1.f, 1.f}, {2.f, .5f, .5f}, 1.f),
       false},
      {"box-sphere overlapping", px::AABBCircleIntersection(o, {1.f, 1.f, 1.f}, {2.f, .5f, .5f}, 1.01f),
       true},
      {"box-sphere centre inside", px::AABBCircleIntersection(o, {1.f, 1.f, 1.f}, {.5f, .5f, .5f}, .1f),
       true},
      {"rect-circle coincident centres", px::RectCircleIntersection(o, c1, c2, c3, c4, o, 0.f), true},
      {"rect-circle short of the extent",
       px::RectCircleIntersection(o, c1, c2, c3, c4, {3.f, 0.f, 0.f}, 1.5f), false},
      {"rect-circle reaching the extent", px::RectCircleIntersection(o, c1, c2, c3, c4, {3.f, 0.f, 0.f}, 2.f),
       true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // The corners of the latest rectangle test stay in this shared buffer. Each rectangle row passes
  // the same four, so the order of the rows does not matter.
  EXPECT_TRUE(px::RectCircleIntersectionBuffer[2].ExactlyEquals(c3));
}

// For a target at launch height, the low and high arcs add up to 90 degrees. Here sin(2a) = 9.81 *
// 5 / 100 = 0.4905, so the angles are about 14.7 and 75.3.
TEST(PhysicsExtension, AngleToHitCoordinate) {
  const auto r = px::AngleToHitCoordinate(10.f, 5.f, 0.f, 9.81f);
  ASSERT_TRUE(r.HasResult);
  EXPECT_NEAR(r.AngleLower + r.AngleHigher, 90.f, 1e-3f);
  EXPECT_LT(r.AngleLower, r.AngleHigher);
  EXPECT_NEAR(r.AngleLower, r.AngleLowerRadian * 57.29578f, 1e-4f);
  // The engine's gravity (0, -9.81, 0) and a velocity vector of the same speed agree.
  const auto implicit = px::AngleToHitCoordinate(Vector3(0.f, 6.f, 8.f), 5.f, 0.f);
  EXPECT_EQ(implicit.AngleHigherRadian, r.AngleHigherRadian);

  // At speed 1 the longest throw is 1 / 9.81, about 0.1, far short of 100. Without a solution the
  // angles are plain zeros, so callers have to test HasResult before using them.
  const auto none = px::AngleToHitCoordinate(1.f, 100.f, 0.f, 9.81f);
  EXPECT_FALSE(none.HasResult);
  EXPECT_EQ(none.AngleLower, 0.f);
  EXPECT_EQ(none.AngleHigher, 0.f);
  EXPECT_EQ(none.AngleLowerRadian, 0.f);
  EXPECT_EQ(none.AngleHigherRadian, 0.f);
}

TEST(PhysicsExtension, AngleResultText) {
  // Each pair prints degrees first and then radians, as stored: 30 and 0.5 are not the same angle,
  // so nothing is converted for the text.
  const px::AngleResult r{true, 30.f, 60.f, 0.5f, 1.5f};
  EXPECT_EQ(r.ToString(),
            "Has Result: True, which lower component is: 30 / 0.5 , higher component is: 60 / 1.5");
  EXPECT_EQ(px::AngleResult{}.ToString(),
            "Has Result: False, which lower component is: 0 / 0 , higher component is: 0 / 0");
}

// Mind the sign of gravity: YAtTimeDelta takes it signed, as -9.81, while the range, flight time
// and height formulas take its magnitude. Worked values: from rest at height 10, one second gives
// 10 - 4.905 = 5.095; a drop from 4.905 takes sqrt(2 * 4.905 / 9.81) = 1 second; a flat throw at
// speed 10 reaches x = 10 after one second and has then fallen 4.905.
TEST(PhysicsExtension, BallisticFormulas) {
  constexpr float kPi4 = 0.78539816f;
  struct Case {
    const char* name;
    float got;
    float want;
  };
  const Case cases[] = {
      {"y at t from rest, gravity given", px::YAtTimeDelta(0.f, 10.f, 0.3f, 1.f, -9.81f), 5.095f},
      {"y at t from rest, engine gravity", px::YAtTimeDelta(0.f, 10.f, 0.3f, 1.f), 5.095f},
      {"x at t", px::XAtTimeDelta(2.f, 0.f, 3.f, 1.f), 7.f},
      {"x at t from a vector", px::XAtTimeDelta(Vector3(0.f, 3.f, 4.f), 0.f, 2.f), 10.f},
      {"range from the ground at 45 degrees", px::DistanceTraveledFromGround(Vector3(10.f, 0.f, 0.f), kPi4),
       100.f / 9.81f},
      {"range with initial height 0", px::DistanceTraveled(10.f, 0.f, kPi4, 9.81f), 100.f / 9.81f},
      {"time of flight straight up", px::TimeOfFlight(9.81f, 0.f, 1.5707964f, 9.81f), 2.f},
      {"time of flight dropped from height", px::TimeOfFlight(0.f, 4.905f, 0.f), 1.f},
      {"angle of reach at the maximum range", px::AngleOfReach(10.f, 100.f / 9.81f), kPi4},
      {"height at x, flat throw", px::HeightAtX(10.f, 5.f, 10.f, 0.f, 9.81f), 5.f - 4.905f},
      {"speed at x = 0 is the launch speed", px::VelocityAtX(Vector3(3.f, 4.f, 0.f), 0.f, 0.5f), 5.f},
      {"direction at x, vertical part", px::DirectionAtX(10.f, 10.f, 0.f, 9.81f).y, -9.81f},
  };
  // The tolerance is set by the angle of reach. At the maximum range the arcsine's argument is
  // about 1, where the curve is so steep that a float rounding of 6e-8 moves the angle by roughly
  // 1.7e-4.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 2e-4f) << c.name;
  // Out of reach: IEEE NaN, no error.
  EXPECT_TRUE(std::isnan(px::AngleOfReach(1.f, 100.f)));
}

// With no speed, only the fall of g / 2 after one second remains: 2 - 0.5 = 1.5 for the given -1,
// and 2 - 4.905 for the engine's default.
TEST(PhysicsExtension, ExplicitGravityWinsOverTheEngines) {
  const Vector2 start{1.f, 2.f};
  const Vector2 given = px::PositionAtTimeDelta(0.f, start, 0.f, 1.f, -1.f);
  EXPECT_NEAR(given.y, 1.5f, 1e-6f);
  EXPECT_NEAR(px::PositionAtTimeDelta(0.f, start, 0.f, 1.f).y, 2.f - 4.905f, 1e-5f);

  // Halves the distinction again with new values: the engine's -2 gives 2 - 1 = 1, while the
  // explicit -1 still gives 1.5.
  eng::Physics::SetGravity({0.f, -2.f, 0.f});
  EXPECT_NEAR(px::PositionAtTimeDelta(Vector3(), start, 0.f, 1.f).y, 1.f, 1e-6f);
  EXPECT_NEAR(px::PositionAtTimeDelta(Vector3(), start, 0.f, 1.f, -1.f).y, 1.5f, 1e-6f);
  // The settings are global, and other tests here count on 9.81. The rejected NaN comes after the
  // reset, so the default stays in force.
  eng::Physics::ResetSettings();
  EXPECT_THROW(eng::Physics::SetGravity({0.f, std::numeric_limits<float>::quiet_NaN(), 0.f}),
               eng::ArgumentError);
}

TEST(PhysicsExtension, BatchFormsMatchTheSingleForms) {
  const std::vector<float> deltas{0.f, 0.5f, 1.f};
  // Filled with nines so that the z of 0 expected below must have been written by the call.
  std::vector<Vector3> out(3, Vector3(9.f, 9.f, 9.f));
  px::PositionAtTimeDeltaNonAlloc(deltas, 4.f, {1.f, 2.f}, 0.7f, -9.81f, out, 3);
  for (size_t i = 0; i < deltas.size(); ++i) {
    const Vector2 p = px::PositionAtTimeDelta(4.f, {1.f, 2.f}, 0.7f, deltas[i], -9.81f);
    EXPECT_TRUE(out[i].ExactlyEquals(Vector3(p.x, p.y, 0.f))) << i;
  }
  std::vector<float> heights(3);
  // The deltas serve as x positions here. A length of 2 leaves the third output alone.
  px::HeightAtX(deltas, 4.f, 2.f, 0.7f, 9.81f, heights, 2);
  EXPECT_EQ(heights[1], px::HeightAtX(4.f, 2.f, 0.5f, 0.7f, 9.81f));
  EXPECT_EQ(heights[2], 0.f);  // beyond length: untouched

  // Only x is read from each vector; the sevens would change the result if y or z were used.
  const std::vector<Vector3> xs{{2.f, 7.f, 7.f}};
  std::vector<Vector2> dirs(1);
  px::DirectionAtXNonAlloc(xs, 4.f, 0.7f, 9.81f, dirs, 1);
  EXPECT_TRUE(dirs[0].ExactlyEquals(px::DirectionAtX(4.f, 2.f, 0.7f, 9.81f)));

  // A length beyond the three inputs, or below zero, is refused with an exception instead of
  // reading outside the arrays.
  EXPECT_THROW(px::PositionAtTimeDeltaNonAlloc(deltas, 4.f, {}, 0.7f, -9.81f, out, 4), eng::ArgumentError);
  EXPECT_THROW(px::HeightAtX(deltas, 4.f, 0.f, 0.7f, 9.81f, heights, -1), eng::ArgumentError);
}

// NaN needs a fixed place in the order. With a plain less-than it would seem equal to every
// distance, which breaks the strict weak ordering that std::sort requires. Here it sorts before
// all numbers, so the real hits start at index 1.
TEST(PhysicsExtension, RaycastHitComparerPutsTheNearestFirst) {
  std::vector<eng::RaycastHit> hits(4);
  const float d[] = {3.f, 1.f, std::numeric_limits<float>::quiet_NaN(), 2.f};
  for (int i = 0; i < 4; ++i) hits[i].distance = d[i];
  std::sort(hits.begin(), hits.end(), px::RaycastHitComparer::Default());
  EXPECT_TRUE(std::isnan(hits[0].distance));
  EXPECT_EQ(hits[1].distance, 1.f);
  EXPECT_EQ(hits[3].distance, 3.f);
  EXPECT_EQ(px::RaycastHitComparer::Default().Compare(hits[1], hits[1]), 0);
  EXPECT_EQ(&px::RaycastHitComparer::Default(), &px::RaycastHitComparer::Default());
}

// The launch speed is sqrt(2 * g * scale * height) = sqrt(39.24), about 6.26, so the body's
// gravity scale counts along with the engine's gravity. GetHeightByForce is the inverse and gives
// back height 1.
TEST(Physics2DExtension, JumpSpeedAndHeight) {
  eng::testing::TestWorld world;
  auto body = world.Spawn("Jumper").Add<eng::Rigidbody2D>({.gravityScale = 2.f}).component();
  const float v = vexa::Physics2DExtension::GetForceForHeight(*body, 1.f);
  EXPECT_NEAR(v, std::sqrt(2.f * 9.81f * 2.f), 1e-4f);
  EXPECT_EQ(vexa::Physics2DExtension::GetRigidbody2DForceForHeight(*body, 1.f), v);
  EXPECT_NEAR(vexa::Physics2DExtension::GetHeightByForce(*body, v), 1.f, 1e-5f);
}

TEST(Rigidbody2DExtension, ExplosionFallsOffLinearlyAndIsNotClamped) {
  struct Case {
    const char* name;
    Vector3 at;
    float wantVx;
  };
  // Force 10, radius 6, one 0.02 s step of a 1 kg body without gravity: v = 10 (1 − d/6) dt.
  const Case cases[] = {
      {"at the explosion: no push", {0.f, 0.f, 0.f}, 0.f},
      {"half the radius", {3.f, 0.f, 0.f}, 0.1f},
      {"beyond the radius: pulled in", {9.f, 0.f, 0.f}, -0.1f},
  };
  for (const auto& c : cases) {
    // A fresh world for each case keeps the crates from meeting each other.
    eng::testing::TestWorld world;
    auto o = world.Spawn("Crate", c.at);
    auto body = o.Add<eng::Rigidbody2D>({.gravityScale = 0.f}).component();
    vexa::Rigidbody2DExtension::AddExplosionForce(*body, 10.f, Vector3(), 6.f);
    world.Frame();
    EXPECT_NEAR(body->velocity().x, c.wantVx, 1e-5f) << c.name;
    EXPECT_NEAR(body->velocity().y, 0.f, 1e-6f) << c.name;
  }
}

}  // namespace
