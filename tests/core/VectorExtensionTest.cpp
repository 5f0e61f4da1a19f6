/*
 * Pins the numeric behaviour of the vector, quaternion and matrix helpers, mostly with exact float
 * comparison, because rounding, clamping and the sign of zero are part of what is checked.
 * By-value forms return a new value, while the Local forms and those with a leading result
 * argument write through a reference, and the two kinds can differ in clamping or in how they
 * treat z. Random tests share one global generator, so each scripts or seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Extensions/MatrixExtension.h"
#include "core/Extensions/QuaternionExtension.h"
#include "core/Extensions/Vector2Extension.h"
#include "core/Extensions/Vector3Extension.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;
using namespace vexa;

namespace {

// Compares with no tolerance. 0 and -0 still count as equal here, and NaN would equal nothing, so
// signs of zero need a separate check.
void ExpectExactly(Vector2 actual, Vector2 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
}
void ExpectExactly(Vector3 actual, Vector3 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

}  // namespace

TEST(Vector2Extension, RotateTurnsCounterClockwiseInSinglePrecision) {
  // Turning (1, 0) gives (cos, sin). The float nearest to a quarter turn in radians lies slightly
  // past it, so its cosine is -4.371139e-8, not 0. Working in double and rounding at the end would
  // give a different x.
  ExpectExactly(Vector2Extension::Rotate({1.f, 0.f}, 90.f), {-4.371139e-8f, 1.f});
  ExpectExactly(Vector2Extension::Rotate({1.f, 0.f}, -90.f), {-4.371139e-8f, -1.f});
  ExpectExactly(Vector2Extension::Rotate({0.f, 2.f}, 0.f), {0.f, 2.f});
}

TEST(Vector2Extension, DownAndLeftCarryNegativeZeros) {
  ExpectExactly(Vector2Extension::down, {0.f, -1.f});
  ExpectExactly(Vector2Extension::left, {-1.f, 0.f});
  // The comparisons above cannot tell -0 from 0, so the sign bit is read directly. The engine's
  // own down has a positive zero, and swapping one constant for the other would change this bit.
  EXPECT_TRUE(std::signbit(Vector2Extension::down.x));
  EXPECT_TRUE(std::signbit(Vector2Extension::left.y));
  EXPECT_FALSE(std::signbit(eng::Vector2::down.x));
}

TEST(Vector2Extension, ComponentEditsLeaveTheArgumentOrChangeItInPlace) {
  const Vector2 v{1.f, 2.f};
  ExpectExactly(Vector2Extension::SetX(v, 5.f), {5.f, 2.f});
  ExpectExactly(Vector2Extension::Add(v, {0.5f, -1.f}), {1.5f, 1.f});
  ExpectExactly(Vector2Extension::Add(v, 1.f, 1.f), {2.f, 3.f});
  // Division by zero follows float rules: 1 / 0 is infinity and raises nothing, while y is 2 / 2 =
  // 1.
  ExpectExactly(Vector2Extension::Div(v, {0.f, 2.f}), {INFINITY, 1.f});
  // Confirms that none of the by-value calls above changed their argument.
  ExpectExactly(v, {1.f, 2.f});
  ExpectExactly(Vector2Extension::SetZ(v, 3.f), {1.f, 2.f, 3.f});

  // The in-place forms build on each other: (1, 2) + (1, 2) = (2, 4), then x times 3 gives (6, 4).
  Vector2 w = v;
  Vector2Extension::AddLocal(w, 1.f, 2.f);
  Vector2Extension::MulXLocal(w, 3.f);
  ExpectExactly(w, {6.f, 4.f});
  Vector2Extension::SetLocal(w, 7.f, 8.f);
  ExpectExactly(w, {7.f, 8.f});
}

// The target is (2, 4) from zero, so t = 1.5 gives (2, 4) when clamped to 1 and (3, 6) when not.
// The form taking a Vector3 and a Vector2 is the unclamped one.
TEST(Vector2Extension, LerpFormsClampExceptTheMixedOne) {
  struct Case {
    float t;
    Vector2 clamped;
    Vector2 mixed;
  } cases[] = {
      {1.5f, {2.f, 4.f}, {3.f, 6.f}},
      {-1.f, {0.f, 0.f}, {-2.f, -4.f}},
      {0.5f, {1.f, 2.f}, {1.f, 2.f}},
  };
  for (const Case& c : cases) {
    Vector2 from{0.f, 0.f};
    Vector2Extension::LerpLocal(from, {2.f, 4.f}, c.t);
    ExpectExactly(from, c.clamped);
    // Starts at 9 so that a component left unwritten would show.
    Vector2 cache{9.f, 9.f};
    Vector2Extension::Lerp(cache, {0.f, 0.f}, {2.f, 4.f}, c.t);
    ExpectExactly(cache, c.clamped);
    // The z of 100 must have no influence on the two-dimensional result.
    ExpectExactly(Vector2Extension::Lerp(Vector3{0.f, 0.f, 100.f}, Vector2{2.f, 4.f}, c.t), c.mixed);
  }
}

TEST(Vector2Extension, RandomDrawsXFirst) {
  // The script fixes the next draws in order, so drawing y first would swap the two components.
  eng::Random::Shared().Script({0.25, 0.75});
  ExpectExactly(Vector2Extension::Random(0.f, 1.f, 0.f, 1.f), {0.25f, 0.75f});
  // The one-argument form takes the vector as a range, from 2 to 4, and makes a single draw. The
  // scripted 3 comes back unchanged, so it stands for the drawn value and not for a fraction of
  // the range.
  eng::Random::Shared().Script({3.0});
  EXPECT_EQ(Vector2Extension::Random(Vector2{2.f, 4.f}), 3.f);
}

TEST(Vector3Extension, TwoDimensionalArgumentsKeepZ) {
  const Vector3 v{1.f, 2.f, 3.f};
  ExpectExactly(Vector3Extension::Add(v, Vector2{1.f, 1.f}), {2.f, 3.f, 3.f});
  ExpectExactly(Vector3Extension::AddY(v, 0.5f), {1.f, 2.5f, 3.f});
  ExpectExactly(Vector3Extension::Mul(v, Vector2{2.f, 3.f}), {2.f, 6.f, 3.f});
  ExpectExactly(Vector3Extension::Mul(v, Vector3{2.f, 3.f, 4.f}), {2.f, 6.f, 12.f});
  ExpectExactly(Vector3Extension::Div(v, Vector2{2.f, 4.f}), {0.5f, 0.5f, 3.f});
  ExpectExactly(Vector3Extension::SetXY(v, Vector2{7.f, 8.f}), {7.f, 8.f, 3.f});
  // Sub leaves z at 3 even though the second vector has a z of 1. SubLocal below does subtract z,
  // from 4 to 3, so the two are not interchangeable.
  ExpectExactly(Vector3Extension::Sub({1.f, 2.f, 3.f}, {1.f, 1.f, 1.f}), {0.f, 1.f, 3.f});

  // Each step starts from the previous result, so the order of these calls matters.
  Vector3 w = v;
  Vector3Extension::AddLocal(w, Vector2{1.f, 1.f});
  ExpectExactly(w, {2.f, 3.f, 3.f});
  Vector3Extension::AddLocal(w, Vector3{1.f, 1.f, 1.f});
  ExpectExactly(w, {3.f, 4.f, 4.f});
  Vector3Extension::SubLocal(w, Vector3{1.f, 1.f, 1.f});
  ExpectExactly(w, {2.f, 3.f, 3.f});
  Vector3Extension::SetLocal(w, Vector2{0.f, 0.f});
  ExpectExactly(w, {0.f, 0.f, 3.f});
}

TEST(Vector3Extension, LerpByValueIsUnclampedAndByReferenceClamps) {
  // t = 2 runs past the end to twice the target.
  ExpectExactly(Vector3Extension::Lerp(Vector3{0.f, 0.f, 0.f}, Vector3{1.f, 2.f, 3.f}, 2.f), {2.f, 4.f, 6.f});

  Vector3 from{0.f, 0.f, 0.f};
  Vector3Extension::LerpLocal(from, Vector3{1.f, 2.f, 3.f}, 1.5f);
  ExpectExactly(from, {1.f, 2.f, 3.f});
  // t = -1 clamps to 0, so the value stays at its start and the target of 5 has no effect.
  Vector3Extension::LerpLocal(from, Vector3{5.f, 5.f, 5.f}, -1.f);
  ExpectExactly(from, {1.f, 2.f, 3.f});
  // A two-dimensional target moves x and y to its end point and leaves z at 3.
  Vector3Extension::LerpLocal(from, Vector2{3.f, 4.f}, 2.f);
  ExpectExactly(from, {3.f, 4.f, 3.f});

  Vector3 field{};
  Vector3Extension::Lerp(field, Vector3{0.f, 0.f, 0.f}, Vector3{2.f, 2.f, 2.f}, 0.5f);
  ExpectExactly(field, {1.f, 1.f, 1.f});
}

TEST(Vector3Extension, CrossSqrDistanceAndSmoothStep) {
  // The two-dimensional cross product, 1 * 1 - 0 * 0 = 1; the z values 5 and 7 play no part.
  EXPECT_EQ(Vector3Extension::Cross({1.f, 0.f, 5.f}, {0.f, 1.f, 7.f}), 1.f);
  // All three axes count: 3² + 4² + 2² = 9 + 16 + 4 = 29.
  EXPECT_EQ(Vector3Extension::SqrDistance({1.f, 2.f, 3.f}, {4.f, 6.f, 5.f}), 29.f);
  // The smooth curve passes through one half at t = 0.5, 3 * 0.25 - 2 * 0.125, so the result is
  // the plain midpoint. Outside 0 to 1, t is clamped to the nearer end.
  ExpectExactly(Vector3Extension::SmoothStep({0.f, 0.f, 0.f}, {2.f, 4.f, 8.f}, 0.5f), {1.f, 2.f, 4.f});
  ExpectExactly(Vector3Extension::SmoothStep({0.f, 0.f, 0.f}, {2.f, 4.f, 8.f}, 3.f), {2.f, 4.f, 8.f});
  ExpectExactly(Vector3Extension::SmoothStep({1.f, 1.f, 1.f}, {2.f, 4.f, 8.f}, -3.f), {1.f, 1.f, 1.f});
}

TEST(Vector3Extension, CompressRoundsTiesToEven) {
  // With multiplier 1 the values are rounded to whole numbers, and ties go to the even neighbour:
  // 2.5 to 2, 3.5 to 4, -2.5 to -2. Rounding halves away from zero would give 3, 4 and -3.
  ExpectExactly(Vector3Extension::Compress({2.5f, 3.5f, -2.5f}, 1), {2.f, 4.f, -2.f});
  ExpectExactly(Vector3Extension::Compress({0.0004f, 1.25f, 0.f}), {0.f, 1.25f, 0.f});
  // Outside the int range a component becomes the smallest int over the multiplier.
  ExpectExactly(Vector3Extension::Compress({1e30f, NAN, 0.f}, 1), {-2147483648.f, -2147483648.f, 0.f});
}

TEST(Vector3Extension, SmoothDampStopsAtTheTarget) {
  // smoothTime 0 works as 0.0001.
  Vector3 v0{}, v1{};
  // The time step of 0.00001 is a tenth of the smallest smoothTime, so the move is still under way
  // and a different smoothing would show in the result. Each call needs its own velocity, since it
  // is both read and updated.
  const Vector3 a =
      Vector3Extension::SmoothDamp({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, v0, 0.f, INFINITY, 0.00001f);
  const Vector3 b =
      Vector3Extension::SmoothDamp({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, v1, 0.0001f, INFINITY, 0.00001f);
  ExpectExactly(a, b);
  ExpectExactly(v0, v1);

  // A step that would pass the target lands on it with zero velocity.
  Vector3 velocity{5000.f, 0.f, 0.f};
  // The start velocity of 5000 carries the step beyond x = 1. Without the stop, the value would
  // swing past the target and the left-over velocity would drive later steps.
  const Vector3 past =
      Vector3Extension::SmoothDamp({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, velocity, 0.01f, INFINITY, 1.f);
  ExpectExactly(past, {1.f, 0.f, 0.f});
  ExpectExactly(velocity, {0.f, 0.f, 0.f});

  // A zero step stays put and keeps the velocity finite.
  Vector3 still{1.f, 0.f, 0.f};
  const Vector3 same =
      Vector3Extension::SmoothDamp({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, still, 0.3f, INFINITY, 0.f);
  ExpectExactly(same, {0.f, 0.f, 0.f});
  // A velocity worked out by dividing by the zero time step would be infinite or NaN and would
  // spoil every later call.
  EXPECT_TRUE(std::isfinite(still.x));
}

TEST(Vector2Extension, SmoothDampLimitsTheChangeByMaxSpeed) {
  // With a huge step the output is the intermediate goal current - change: (1, 0), not (10, 0).
  Vector2 velocity{};
  // The allowed change is maxSpeed * smoothTime = 1 * 1 = 1, so the distance of 10 is cut to 1.
  // The tolerance covers the small remainder that the decay leaves.
  const Vector2 out = Vector2Extension::SmoothDamp({0.f, 0.f}, {10.f, 0.f}, velocity, 1.f, 1.f, 1000.f);
  EXPECT_NEAR(out.x, 1.f, 1e-5f);
  EXPECT_EQ(out.y, 0.f);

  Vector2 current{0.f, 0.f};
  Vector2 velocity2{};
  Vector2Extension::SmoothDampLocal(current, {10.f, 0.f}, velocity2, 1.f, 1.f, 1000.f);
  // The in-place form must match the returned one bit for bit, starting from the same zero
  // velocity.
  ExpectExactly(current, out);
}

TEST(QuaternionExtension, RandomZTurnsByWholeDegrees) {
  eng::Random::Shared().Script({90.0});
  const Quaternion q = QuaternionExtension::RandomZ();
  EXPECT_EQ(q.x, 0.f);
  EXPECT_EQ(q.y, 0.f);
  // A turn of 90 degrees about z stores the half angle, so z and w are the sine and cosine of 45
  // degrees, both √0.5.
  EXPECT_FLOAT_EQ(q.z, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(q.w, std::sqrt(0.5f));

  // A fixed seed makes the 200 draws the same on every run.
  eng::Random::ResetShared(7);
  for (int i = 0; i < 200; ++i) {
    const Quaternion r = QuaternionExtension::RandomZ();
    // With x and y zero, twice the angle of (w, z) is the turn about z. A negative angle is moved
    // up by 360, so -90 reads as 270; the margin of 0.001 keeps a rounded zero from becoming 360.
    const double degrees = 2.0 * std::atan2(r.z, r.w) * 180.0 / M_PI;
    const double wrapped = degrees < -0.001 ? degrees + 360.0 : degrees;
    EXPECT_NEAR(wrapped, std::round(wrapped), 1e-3);
    EXPECT_GE(wrapped, -0.001);
    // The largest whole degree is 359; a draw of 360 would repeat 0 and must not occur.
    EXPECT_LT(wrapped, 359.5);
  }
}

TEST(QuaternionExtension, LookRotation2DTurnsTheXAxisTowardTheTarget) {
  // The direction is (1, 3) - (1, 1) = (0, 2), straight up. The z values 5 and -2 must not tilt
  // the rotation.
  const Quaternion q = QuaternionExtension::LookRotation2D({1.f, 1.f, 5.f}, {1.f, 3.f, -2.f});
  const Vector3 dir = q * Vector3{1.f, 0.f, 0.f};
  EXPECT_NEAR(dir.x, 0.f, 1e-6f);
  EXPECT_NEAR(dir.y, 1.f, 1e-6f);
  EXPECT_NEAR(dir.z, 0.f, 1e-6f);
}

TEST(QuaternionExtension, PartialRotationsAreTheFullOneCut) {
  const Quaternion q = Quaternion::Euler(10.f, 20.f, 30.f);
  const Vector3 p{1.f, 2.f, 3.f};
  const Vector3 full = q * p;
  // Dropping z before rotating differs from dropping it afterwards, because the turns about x and
  // y mix z into the other axes. MulSkipZ does the former, MulXY and MulX the latter.
  const Vector3 flat = q * Vector3{1.f, 2.f, 0.f};
  Vector3 result{9.f, 9.f, 9.f};
  QuaternionExtension::MulSkipZ(result, q, p);
  ExpectExactly(result, flat);
  // The components left out are written as 0, not kept from the previous call.
  QuaternionExtension::MulXY(result, q, p);
  ExpectExactly(result, {full.x, full.y, 0.f});
  QuaternionExtension::MulX(result, q, p);
  ExpectExactly(result, {full.x, 0.f, 0.f});
  const eng::Vector4 v4 = QuaternionExtension::ToVector4(q);
  EXPECT_TRUE(QuaternionExtension::ToQuaternion(v4).ExactlyEquals(q));
  EXPECT_EQ(v4.w, q.w);
}

TEST(QuaternionExtension, MulChecksItsIndicesAsItGoes) {
  const Quaternion q = Quaternion::Euler(0.f, 0.f, 90.f);
  const std::vector<Vector3> input{{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}};
  std::vector<Vector3> output(3, Vector3{7.f, 7.f, 7.f});

  // A count of 0 must leave the output untouched.
  QuaternionExtension::Mul(input, q, output, 0, 0);
  for (const Vector3& v : output) ExpectExactly(v, {7.f, 7.f, 7.f});

  // The offset 1 applies to the output alone: input 0 goes to slot 1 and input 1 to slot 2.
  QuaternionExtension::Mul(input, q, output, 1, 2);
  ExpectExactly(output[0], {7.f, 7.f, 7.f});
  ExpectExactly(output[1], q * input[0]);
  ExpectExactly(output[2], q * input[1]);

  std::vector<Vector3> shortOut(2, Vector3{7.f, 7.f, 7.f});
  // The second write would go to slot 1 + 1 = 2 of an array of two. There is no check up front, so
  // a caller catching the exception finds the output partly changed.
  EXPECT_THROW(QuaternionExtension::Mul(input, q, shortOut, 1, 2), eng::IndexOutOfRange);
  ExpectExactly(shortOut[1], q * input[0]);  // written before the failing index
  // Here the output has room for three, and the input, with two entries, is what runs out.
  EXPECT_THROW(QuaternionExtension::Mul(input, q, output, 0, 3), eng::IndexOutOfRange);
}

TEST(MatrixExtension, MulWithTheIdentityGivesTheOtherOperand) {
  const eng::Matrix4x4 m =
      eng::Matrix4x4::TRS({1.f, 2.f, 3.f}, Quaternion::Euler(0.f, 30.f, 0.f), {2.f, 2.f, 2.f});
  eng::Matrix4x4 result;
  MatrixExtension::Mul(result, eng::Matrix4x4::identity, m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(result[i], m[i]) << i;

  eng::Matrix4x4 a, b;
  // Different values in every cell, rising in one matrix and falling in the other, make swapped
  // operands or a transposed result visible.
  for (int i = 0; i < 16; ++i) {
    a[i] = static_cast<float>(i + 1);
    b[i] = static_cast<float>(16 - i);
  }
  MatrixExtension::Mul(result, a, b);
  // Entry (1, 2): row 1 of a times column 2 of b.
  float expected = 0.f;
  for (int k = 0; k < 4; ++k) expected += a(1, k) * b(k, 2);
  // Exact comparison is fine: the products and sums are small whole numbers that a float holds
  // without rounding.
  EXPECT_EQ(result(1, 2), expected);
}
