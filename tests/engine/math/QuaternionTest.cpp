/*
 * Checks quaternion and matrix conventions by applying them to vectors and comparing the results,
 * mostly within small tolerances. Euler angles are in degrees, and products apply the right-hand
 * factor first. The tests cover composing and reading back Euler angles, look and from-to
 * rotations including directions without a unique answer, interpolation, and the agreement of TRS
 * matrices with the equivalent quaternion arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace {

using namespace eng;

// Compares each component with an absolute tolerance, so the tolerance must suit the size of the
// vectors passed in.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30.f, 40.f, 50.f);
  // The rightmost factor acts first, hence Z, then X, then Y, though Euler takes its arguments as
  // x, y, z.
  const Quaternion composed = Quaternion::AngleAxis(40.f, Vector3::up) *
                              Quaternion::AngleAxis(30.f, Vector3::right) *
                              Quaternion::AngleAxis(50.f, Vector3::forward);
  EXPECT_NEAR(Quaternion::Angle(q, composed), 0.f, 1e-2f);
  const Vector3 p{0.3f, -1.f, 2.f};
  ExpectNear(q * p,
             Quaternion::Euler(0.f, 40.f, 0.f) *
                 (Quaternion::Euler(30.f, 0.f, 0.f) * (Quaternion::Euler(0.f, 0.f, 50.f) * p)),
             1e-5f);
}

TEST(Quaternion, EulerReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Negative and over-full angles come back wrapped: -10 as 350, 370 as 10. At x = 90 the Y and Z
  // turns share one axis, so only their combination is fixed; the expected answer puts it all in Y
  // and leaves Z at 0.
  const Case cases[] = {
      {{10.f, 20.f, 30.f}, {10.f, 20.f, 30.f}}, {{-10.f, -20.f, -30.f}, {350.f, 340.f, 330.f}},
      {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},       {{0.f, 370.f, 0.f}, {0.f, 10.f, 0.f}},
      {{80.f, 0.f, 120.f}, {80.f, 0.f, 120.f}}, {{90.f, 45.f, 0.f}, {90.f, 45.f, 0.f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectNear(e, c.out, 2e-3f);
    // The tolerance above would let a tiny negative angle pass for 0, so the half-open range is
    // checked separately.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.f);
      EXPECT_LT(a, 360.f);
    }
  }
}

TEST(Quaternion, HalfTurnAboutYUnderATurnAboutZReadsBack) {
  for (float phi : {1.f, 30.f, 90.f, 135.f, 180.f, 200.f, 270.f, 359.f}) {
    SCOPED_TRACE(phi);
    // A half turn about Y reverses the sense of a Z turn when the two are swapped, so Z(phi) *
    // Y(180) equals Y(180) * Z(-phi). For phi = 30 the Z angle reads back as 330.
    const Quaternion world = Quaternion::Euler(0.f, 0.f, phi) * Quaternion::Euler(0.f, 180.f, 0.f);
    const Vector3 e = world.eulerAngles();
    // Rounding can leave x a hair below zero; wrapped, it would read almost 360 and fail here.
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 180.f, 1e-3f);
    EXPECT_NEAR(e.z, 360.f - phi, 2e-3f);
  }
}

TEST(Quaternion, RotationIdentities) {
  const Quaternion q = Quaternion::Euler(12.f, -70.f, 33.f);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1.f, 2.f, 3.f)), {1.f, 2.f, 3.f}, 1e-5f);
  EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
  ExpectNear(Quaternion::AngleAxis(90.f, Vector3::forward) * Vector3::right, Vector3::up, 1e-6f);
  EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(60.f, Vector3::up)), 60.f);
  // A zero axis has no direction to normalise, and the result is exactly the identity.
  EXPECT_TRUE(Quaternion::AngleAxis(30.f, Vector3::zero).ExactlyEquals(Quaternion::identity));
}

TEST(Quaternion, LookRotationPointsForward) {
  // The two vertical directions are parallel to the up axis, where a cross product with up
  // vanishes and gives no sideways axis. The length of 5 shows that the input need not be
  // normalised.
  for (Vector3 dir : {Vector3(1.f, 0.f, 0.f), Vector3(0.f, 0.f, -1.f), Vector3(1.f, 2.f, 3.f),
                      Vector3(0.f, 1.f, 0.f), Vector3(0.f, -5.f, 0.f)}) {
    SCOPED_TRACE(testing::Message() << dir.x << " " << dir.y << " " << dir.z);
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward, dir.normalized(), 1e-5f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.f, 1e-5f);
  }
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero).ExactlyEquals(Quaternion::identity));
  ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::up) * Vector3::right, Vector3::up, 1e-6f);
  // Opposite vectors leave the axis of the half turn open, so only the rotated vector is checked.
  ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right, Vector3::left,
             1e-6f);
}

TEST(Quaternion, SlerpAndLerpAreClampedAndNormalised) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::AngleAxis(90.f, Vector3::up);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45.f, Vector3::up)), 0.f,
              0.05f);
  // t is clamped to 0..1: 2 lands on b and -1 on a.
  EXPECT_TRUE(Quaternion::Slerp(a, b, 2.f) == b);
  EXPECT_TRUE(Quaternion::Slerp(a, b, -1.f) == a);
  const Quaternion l = Quaternion::Lerp(a, b, 0.5f);
  // Plain averaging of a and b gives a squared length of about 0.854, so this holds only if Lerp
  // normalises its result.
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.f, 1e-6f);
  EXPECT_TRUE(Quaternion::Lerp(a, b, 3.f) == b);
  // The shorter way: b and -b are the same rotation.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // Without flipping the sign, the path from a to -b is the long one, and halfway would be 135
  // degrees the other way round instead of 45.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45.f, Vector3::up)),
              0.f, 0.05f);
}

TEST(Matrix4x4, TrsInverseAndProducts) {
  const Vector3 pos{1.f, -2.f, 3.f};
  const Quaternion rot = Quaternion::Euler(20.f, 30.f, 40.f);
  const Vector3 scale{2.f, 3.f, 0.5f};
  const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
  const Vector3 p{0.5f, 0.25f, -1.f};
  // TRS scales first, then rotates, then translates.
  ExpectNear(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p), 1e-5f);
  ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), 1e-6f);
  // A direction takes no translation, so pos is absent here.
  ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-5f);
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-5f);
  const Matrix4x4 product = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.f : 0.f, 1e-5f);
  EXPECT_TRUE((Matrix4x4::identity * m) == m);
  EXPECT_EQ(m.transpose()(0, 3), m(3, 0));
  EXPECT_EQ(m.transpose()(3, 0), m(0, 3));
  EXPECT_EQ(m(0, 3), 1.f);
  // Rotation and translation leave the determinant alone; the scales give 2 * 3 * 0.5 = 3.
  EXPECT_NEAR(m.determinant(), 3.f, 1e-4f);
  // A zero scale makes the matrix singular, and inverse() answers with the zero matrix instead of
  // dividing by zero.
  EXPECT_TRUE(Matrix4x4::Scale({0.f, 1.f, 1.f}).inverse() == Matrix4x4::zero);
  // Storage is column after column.
  EXPECT_EQ(m[12], m.m03);
  // The index is row + 4 * column: 12 is row 0 of column 3, and 1 is row 1 of column 0.
  EXPECT_EQ(m[1], m.m10);
}

}  // namespace
