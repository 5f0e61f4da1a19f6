// Out-of-line members of Vector2, Vector3 and Vector4.
#include "engine/core/Exceptions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

namespace {
// Shared tail of the vector smoothings: e and the overshoot test as the scalar form.
float SmoothFactor(float smoothTime, float deltaTime, float& omega) {
  // Divides by smoothTime, so the caller must have raised it above zero first.
  omega = 2.f / smoothTime;
  const float k = omega * deltaTime;
  // Approximates exp(-k) without calling it: k = 0 gives exactly 1, and k = 1 gives 1 / 2.715,
  // about 0.368.
  return 1.f / (k + 1.f + k * (k * 0.48f) + k * (k * (k * 0.235f)));
}

// The vector smoothing, the same for every vector kind.
template <class V>
V SmoothDampOf(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Keeps the division in SmoothFactor finite for a zero or negative smoothTime.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 0.f;
  const float e = SmoothFactor(smoothTime, deltaTime, omega);
  V change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqr = change.sqrMagnitude();
  // Limits the speed by shortening the gap the spring sees: maxSpeed 10 with smoothTime 0.5 caps
  // it at 5. The direction is kept, because the whole vector is scaled rather than each component.
  // A zero gap never reaches the division.
  if (sqr > maxChange * maxChange) change = change / Mathf::Sqrt(sqr) * maxChange;
  // One step of a critically damped spring. It needs the incoming velocity, so it comes before the
  // update below. With deltaTime 0, temp is zero and e is 1, which leaves the velocity as it was.
  const V temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * e;
  // current - change is the target as limited by the speed cap; the remaining offset from it
  // decays by e.
  V output = (current - change) + (change + temp) * e;
  // Positive when the output lies beyond the real target in the direction of travel. Going from 0
  // to 10 and landing on 11 gives 10 * 1 > 0, so the result snaps to 10.
  if (V::Dot(target - current, output - target) > 0.f) {
    output = target;
    currentVelocity = V::zero;  // not (0 / deltaTime): NaN when the clock stands still
  }
  return output;
}
}  // namespace

// ---- Vector2 ----

float Vector2::operator[](int index) const {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw IndexOutOfRange("Invalid Vector2 index!");
  }
}
float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw IndexOutOfRange("Invalid Vector2 index!");
  }
}

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  // Too short a vector has no usable direction and gives zero, so callers can't count on a unit
  // length.
  if (m > kEpsilon) return *this / m;
  return zero;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  const float sqr = dx * dx + dy * dy;
  // The zero test keeps the division below from being 0 / 0. The sign test is needed because
  // squaring would hide a negative delta, which moves away from the target instead. From (0, 0) to
  // (3, 4), a delta of 2 gives (1.2, 1.6).
  if (sqr == 0.f || (maxDistanceDelta >= 0.f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float dist = Mathf::Sqrt(sqr);
  return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.f;
  // Rounding can push the ratio slightly past 1 for parallel vectors, where the arc cosine is
  // undefined.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  const float unsignedAngle = Angle(from, to);
  // The 2D cross product is positive for a counterclockwise turn with y up: (1, 0) to (0, 1) gives
  // +90.
  const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) {
    const float m = Mathf::Sqrt(sqr);
    return {v.x / m * maxLength, v.y / m * maxLength};
  }
  return v;
}

// currentVelocity is both read and written, so the caller must keep it from one step to the next.
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return SmoothDampOf(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector3 ----

float Vector3::operator[](int index) const {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      throw IndexOutOfRange("Invalid Vector3 index!");
  }
}
float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      throw IndexOutOfRange("Invalid Vector3 index!");
  }
}

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  if (m > kEpsilon) return *this / m;
  return zero;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  const float dz = target.z - current.z;
  const float sqr = dx * dx + dy * dy + dz * dz;
  if (sqr == 0.f || (maxDistanceDelta >= 0.f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float dist = Mathf::Sqrt(sqr);
  return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta,
          current.z + dz / dist * maxDistanceDelta};
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
// 0) has dot 6 and sqr 4, giving (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return zero;
  const float dot = Dot(v, onNormal);
  return {onNormal.x * dot / sqr, onNormal.y * dot / sqr, onNormal.z * dot / sqr};
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sqr = Dot(planeNormal, planeNormal);
  // With no usable normal nothing is removed. Project returns zero in the same case, so the two
  // results still add up to v.
  if (sqr < Mathf::Epsilon) return v;
  const float dot = Dot(v, planeNormal);
  return {v.x - planeNormal.x * dot / sqr, v.y - planeNormal.y * dot / sqr, v.z - planeNormal.z * dot / sqr};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.f;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float unsignedAngle = Angle(from, to);
  const Vector3 c = Cross(from, to);
  // The axis only chooses the sign; the size is the full angle between the vectors. (1, 0, 0) to
  // (0, 1, 0) gives +90 about (0, 0, 1) and -90 about (0, 0, -1).
  return unsignedAngle * Mathf::Sign(Dot(axis, c));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) {
    const float m = Mathf::Sqrt(sqr);
    return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
  }
  return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Turns the direction and blends the length separately. From (2, 0, 0) to (0, 4, 0) at t = 0.5 the
// direction turns 45 degrees and the length is 3, giving about (2.12, 2.12, 0).
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float la = a.magnitude();
  const float lb = b.magnitude();
  // A vector of nearly no length has no direction to turn from or to, so the blend is linear.
  if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
  const Vector3 da = a / la;
  const Vector3 db = b / lb;
  const float dot = Mathf::Clamp(Dot(da, db), -1.f, 1.f);
  const float length = la + (lb - la) * t;
  // For nearly parallel inputs the perpendicular part computed below would vanish and leave no
  // direction to turn in.
  if (dot > 1.f - kEpsilon) return LerpUnclamped(a, b, t);
  // Ends up as the unit vector perpendicular to da that the turn heads towards, not the axis of
  // rotation.
  Vector3 axis;
  if (dot < -1.f + kEpsilon) {
    // Opposite directions: turn about any axis perpendicular to a.
    axis = Cross(da, Mathf::Abs(da.x) < 0.9f ? right : up).normalized();
    // The first cross product gave the axis of rotation; this one gives the heading at right
    // angles to both it and da.
    axis = Cross(axis, da);
  } else {
    // Removes the part of db along da, leaving the heading within the plane of both vectors.
    axis = (db - da * dot).normalized();
  }
  // t is not clamped here, so values outside 0 to 1 carry the turn past either end.
  const float theta = Mathf::Acos(dot) * t;
  const Vector3 dir = da * Mathf::Cos(theta) + axis * Mathf::Sin(theta);
  return dir * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return SmoothDampOf(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector4 ----

float Vector4::operator[](int index) const {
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
      throw IndexOutOfRange("Invalid Vector4 index!");
  }
}
float& Vector4::operator[](int index) {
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
      throw IndexOutOfRange("Invalid Vector4 index!");
  }
}

Vector4 Vector4::normalized() const {
  const float m = magnitude();
  if (m > kEpsilon) return *this / m;
  return zero;
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 d = target - current;
  const float sqr = d.sqrMagnitude();
  // Equal points return here, before the division by the distance.
  if (sqr == 0.f || (maxDistanceDelta >= 0.f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

}  // namespace eng
