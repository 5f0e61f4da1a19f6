/*
 * Checks the vector types on constants, equality, products, conversions, interpolation and
 * damping. Two kinds of equality matter: == tolerates tiny differences, while ExactlyEquals is
 * used where the result should carry no rounding error. Degenerate inputs such as zero-length,
 * opposite or already reached vectors must give ordinary numbers and not NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {

using namespace eng;

TEST(Vector, ConstantsAndNegatedZeros) {
  EXPECT_TRUE(Vector2::down.ExactlyEquals({0.f, -1.f}));
  // Vector2::down has a positive zero in x, while negating up yields minus zero. The two compare
  // equal, so the sign bit is read directly.
  EXPECT_FALSE(std::signbit(Vector2::down.x));
  const Vector2 negatedUp = -Vector2::up;
  EXPECT_TRUE(std::signbit(negatedUp.x));
  EXPECT_EQ(negatedUp.y, -1.f);
  EXPECT_TRUE(Vector3::forward.ExactlyEquals({0.f, 0.f, 1.f}));
  EXPECT_TRUE(Vector3::back.ExactlyEquals({0.f, 0.f, -1.f}));
  EXPECT_TRUE(Vector3::left.ExactlyEquals({-1.f, 0.f, 0.f}));
}

TEST(Vector, NormalizedBelowEpsilonIsZero) {
  // A vector this short gives zero instead of being divided by its tiny length.
  EXPECT_TRUE(Vector3(1e-6f, 0.f, 0.f).normalized().ExactlyEquals(Vector3::zero));
  EXPECT_TRUE(Vector2(0.f, 1e-6f).normalized().ExactlyEquals(Vector2::zero));
  EXPECT_TRUE(Vector3(0.f, 3.f, 4.f).normalized().ExactlyEquals({0.f, 0.6f, 0.8f}));
  EXPECT_EQ(Vector3(0.f, 3.f, 4.f).magnitude(), 5.f);
}

TEST(Vector, EqualityIsApproximate) {
  // A difference of 1e-6 passes and 1e-4 does not. Such equality is not transitive, so it cannot
  // group values reliably.
  EXPECT_TRUE(Vector3(1.f, 2.f, 3.f) == Vector3(1.f + 1e-6f, 2.f, 3.f));
  EXPECT_FALSE(Vector3(1.f, 2.f, 3.f) == Vector3(1.0001f, 2.f, 3.f));
  EXPECT_TRUE(Vector2(1.f, 2.f) != Vector2(1.f, 2.1f));
}

TEST(Vector, ProductsDistancesAndConversions) {
  EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).ExactlyEquals(Vector3::forward));
  // 1 * 4 + 2 * 5 + 3 * 6 = 32.
  EXPECT_EQ(Vector3::Dot({1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}), 32.f);
  EXPECT_EQ(Vector2::Distance({0.f, 0.f}, {3.f, 4.f}), 5.f);
  // The conversions are implicit: going up fills z with 0, going down silently drops it.
  const Vector3 v3 = Vector2(1.f, 2.f);
  EXPECT_TRUE(v3.ExactlyEquals({1.f, 2.f, 0.f}));
  const Vector2 v2 = Vector3(1.f, 2.f, 3.f);
  EXPECT_TRUE(v2.ExactlyEquals({1.f, 2.f}));
  EXPECT_THROW((void)Vector3::zero[3], IndexOutOfRange);
}

TEST(Vector, LerpMoveTowardsAndAngles) {
  EXPECT_TRUE(Vector3::Lerp({0.f, 0.f, 0.f}, {1.f, 2.f, 3.f}, 2.f).ExactlyEquals({1.f, 2.f, 3.f}));
  EXPECT_TRUE(Vector3::LerpUnclamped({0.f, 0.f, 0.f}, {1.f, 2.f, 3.f}, 2.f).ExactlyEquals({2.f, 4.f, 6.f}));
  EXPECT_TRUE(Vector3::MoveTowards({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 4.f).ExactlyEquals({4.f, 0.f, 0.f}));
  // Only 1 unit is left, less than the step of 4, so the move stops on the target.
  EXPECT_TRUE(Vector3::MoveTowards({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 4.f).ExactlyEquals({1.f, 0.f, 0.f}));
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::up), 90.f);
  // A zero vector has no direction; the angle is defined as 0 to avoid dividing by its length.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.f);
  // Counter-clockwise is positive, so swapping the arguments flips the sign.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.f);
}

TEST(Vector, SlerpKeepsTheArcAndInterpolatesLength) {
  // Direction and length are blended separately: halfway is 45 degrees and length (2 + 4) / 2 = 3.
  // A straight blend would give (1, 2, 0), of length about 2.24.
  const Vector3 mid = Vector3::Slerp({2.f, 0.f, 0.f}, {0.f, 4.f, 0.f}, 0.5f);
  EXPECT_NEAR(mid.magnitude(), 3.f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::right), 45.f, 1e-3f);
  EXPECT_TRUE(Vector3::Slerp({2.f, 0.f, 0.f}, {0.f, 4.f, 0.f}, 7.f) == Vector3(0.f, 4.f, 0.f));
  // A straight blend of opposites passes through zero. The arc needs a perpendicular axis, and the
  // checks accept whichever one is chosen.
  const Vector3 opposite = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  EXPECT_NEAR(opposite.magnitude(), 1.f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right), 0.f, 1e-5f);
}

TEST(Vector, SmoothDampSettlesAndStopsOnAPausedClock) {
  Vector3 velocity;
  Vector3 p;
  // The velocity must persist between calls. 300 steps of 0.02 s make 6 s, thirty times the
  // smoothing time.
  for (int i = 0; i < 300; ++i)
    p = Vector3::SmoothDamp(p, {3.f, -4.f, 0.f}, velocity, 0.2f, Mathf::Infinity, 0.02f);
  EXPECT_TRUE(p == Vector3(3.f, -4.f, 0.f));
  // With no time passed, working out a velocity from distance over time would be 0 / 0.
  Vector3 still = Vector3::SmoothDamp(p, p, velocity, 0.2f, Mathf::Infinity, 0.f);
  EXPECT_FALSE(std::isnan(velocity.x));
  EXPECT_TRUE(still == p);
}

}  // namespace
