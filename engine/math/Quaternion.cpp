/*
 * Builds rotations from Euler angles, axes and directions, reads them back and interpolates
 * between them. Results made by mixing or by FromBasis pass through Normalize, which keeps
 * rounding error from building up. A quaternion and its negation describe the same rotation, so
 * the interpolators and Angle allow for the sign. Degenerate input, such as a zero axis or
 * direction, leads to identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/core/Exceptions.h"

namespace eng {

namespace {

// Degrees wrapped into [0, 360), without a negative zero.
float WrapDegrees(double radians) {
  float deg = static_cast<float>(radians * (180.0 / 3.14159265358979323846));
  // One correction is enough, because callers pass angles between -pi and pi.
  if (deg < 0.f) deg += 360.f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (deg >= 360.f) deg -= 360.f;
  // Adding positive zero turns -0 into +0 and leaves other values alone.
  return deg + 0.f;
}

// Rotation matrix (row r, column c) with the given columns to a quaternion.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // The trace equals 4w^2 - 1, so a positive one means w is large enough to divide by. The other
  // branches use the largest diagonal entry to find the largest of x, y and z, which keeps s well
  // away from zero. For the identity basis the trace is 3, s is 4 and w is 1.
  if (trace > 0.f) {
    const float s = Mathf::Sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = Mathf::Sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = Mathf::Sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = Mathf::Sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

float Quaternion::operator[](int index) const {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      throw IndexOutOfRange("Invalid Quaternion index!");
  }
}
float& Quaternion::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      throw IndexOutOfRange("Invalid Quaternion index!");
  }
}

// The product order applies z first, then x, then y. eulerAngles assumes the same order, so the
// two must change together. Half angles are used throughout: Euler(0, 90, 0) gives y and w of
// about 0.7071.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
  const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
  const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
  const float sx = Mathf::Sin(hx), cx = Mathf::Cos(hx);
  const float sy = Mathf::Sin(hy), cy = Mathf::Cos(hy);
  const float sz = Mathf::Sin(hz), cz = Mathf::Cos(hz);
  // qy * qx * qz expanded.
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
  // Matrix entries of R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y, m10 / m11 give z.
  const double qx = x, qy = y, qz = z, qw = w;
  const double n = qx * qx + qy * qy + qz * qz + qw * qw;
  // Dividing by the squared length makes a quaternion that isn't unit length give the same angles.
  // An all-zero one gets s = 0, which yields the identity matrix and three zero angles.
  const double s = n > 0.0 ? 2.0 / n : 0.0;
  const double m00 = 1.0 - s * (qy * qy + qz * qz);
  const double m02 = s * (qx * qz + qw * qy);
  const double m10 = s * (qx * qy + qw * qz);
  const double m11 = 1.0 - s * (qx * qx + qz * qz);
  const double m12 = s * (qy * qz - qw * qx);
  const double m20 = s * (qx * qz - qw * qy);
  const double m22 = 1.0 - s * (qx * qx + qy * qy);
  const double sinX = -m12;
  // Within about 0.06 degrees of vertical, m02, m22, m10 and m11 are all near zero, and atan2
  // would return noise for y and z.
  if (sinX >= 0.9999995 || sinX <= -0.9999995) {
    // Looking straight up or down: z is folded into y.
    const double ax = sinX > 0 ? 1.5707963267948966 : -1.5707963267948966;
    return {WrapDegrees(ax), WrapDegrees(std::atan2(-m20, m00)), 0.f};
  }
  // asin covers -90..90, so after wrapping x is in 0..90 or 270..360: a pitch of -30 reads back as
  // 330.
  return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(m02, m22)), WrapDegrees(std::atan2(m10, m11))};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const float m = axis.magnitude();
  // Too short an axis has no usable direction, and the division below would magnify its error.
  if (m < Vector3::kEpsilon) return identity;
  const Vector3 n = axis / m;
  const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  const float s = Mathf::Sin(half);
  return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  // Rounding can leave w just beyond 1, where Acos returns NaN. The angle comes out in 0..360,
  // since w keeps its sign.
  angleDeg = 2.f * Mathf::Acos(Mathf::Clamp(q.w, -1.f, 1.f)) * Mathf::Rad2Deg;
  const float s = Mathf::Sqrt(Mathf::Max(0.f, 1.f - q.w * q.w));
  // s is the sine of the half angle. Near zero the axis is undefined, so a fixed unit axis is
  // returned to avoid dividing by it.
  axis = s < 0.001f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.f) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // upwards is zero or parallel to forward here, so it can't fix the roll. The shortest turn from
  // the forward axis is used instead.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r = r.normalized();
  // Recomputed from f and r because upwards needn't be perpendicular to forward, and FromBasis
  // needs three perpendicular unit columns.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
  const Vector3 a = fromDirection.normalized();
  const Vector3 b = toDirection.normalized();
  if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.f - kEpsilon) return identity;
  // Opposite directions have a cross product near zero, yet any perpendicular axis gives a valid
  // half turn. The right axis is tried first, then up when a itself lies along right.
  if (d <= -1.f + kEpsilon) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // s is twice the cosine of the half angle, and c has the length of the full sine, so c / s has
  // the half-angle sine as its length. For 90 degrees d is 0, s is about 1.414 and w is about
  // 0.7071.
  const float s = Mathf::Sqrt((1.f + d) * 2.f);
  return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
  // shorter way round.
  if (dot < 0.f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Below roughly 3.6 degrees of rotation sin0 gets close to zero. A straight blend is almost the
  // same there and avoids dividing by it.
  if (dot > 0.9995f) return LerpUnclamped(a, b, t);
  const float theta0 = Mathf::Acos(Mathf::Min(dot, 1.f));
  const float theta = theta0 * t;
  const float sin0 = Mathf::Sin(theta0);
  // At t = 0 the weights are 1 and 0, and at t = 1 they are 0 and 1. In between, the rotation
  // advances at a constant rate.
  const float wa = Mathf::Sin(theta0 - theta) / sin0;
  const float wb = Mathf::Sin(theta) / sin0;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
  const float u = 1.f - t;
  // The straight blend passes inside the unit sphere, so it must be normalized. Unlike Slerp, its
  // turning speed varies slightly over t.
  return Normalize({a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero when the rotations already match.
  if (angle == 0.f) return to;
  // Turns a step in degrees into a fraction: 30 of 90 degrees is t = 1/3. Capping at 1 prevents
  // overshoot, while a negative step turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q count as the same rotation, so the angle is at most 180. The
  // cap at 1 keeps Acos from returning NaN.
  const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.f);
  return dot > 1.f - kEpsilon ? 0.f : Mathf::Acos(dot) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float m = Mathf::Sqrt(Dot(q, q));
  // Epsilon is the smallest positive float, so this catches a length of exactly 0, which would
  // otherwise divide to NaN.
  if (m < Mathf::Epsilon) return identity;
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

}  // namespace eng
