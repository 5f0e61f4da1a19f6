/*
 * Provides the 3D counterpart of Vector2, adding a cross product, spherical interpolation,
 * projection onto vectors and planes, and angles signed by an axis. Most results are new values
 * computed per component; the in-place changes come from Set, Normalize, the indexer and the
 * compound operators, plus the velocity that SmoothDamp takes by reference. Conversions to and
 * from Vector2 are implicit, so a vector passed through a 2D function silently loses its z.
 */
#pragma once
// 3D vector of 32-bit floats. == is approximate (squared distance below 1e-10), as the game's
// runtime compares vectors; use ExactlyEquals for bit-level tests. Converts to and from
// Vector2 implicitly (z dropped / z = 0).
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace eng {

struct Vector3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // A round trip through Vector2 loses depth: (1, 2, 3) comes back as (1, 2, 0). As both
  // directions are implicit, adding a Vector2 to a Vector3 with these operators is ambiguous;
  // convert one side explicitly.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}       // NOLINT: implicit like the runtime's
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  // Throws IndexOutOfRange for an index outside 0..2.
  [[nodiscard]] float operator[](int index) const;
  // Chosen for non-const vectors even when only reading; the reference points into the vector and
  // must not outlive it.
  float& operator[](int index);
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  // Squares overflow to infinity once a component passes about 1.8e19, and magnitude and Distance
  // inherit that limit.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
  // Zero when the magnitude is at most 1e-5.
  [[nodiscard]] Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments negates the result. Cross(right, up) is (0, 0, 1),
  // which is forward; parallel vectors or a zero vector give zero. The length is |a||b| times the
  // sine of the angle, so normalize it before using it as a unit normal.
  [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static float Distance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
  }
  [[nodiscard]] static float Magnitude(Vector3 v) { return v.magnitude(); }
  // Leaves its argument untouched, whereas the overload without arguments rewrites the vector
  // itself; dropping this result would have no effect, hence nodiscard.
  [[nodiscard]] static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Values of t outside 0..1 extrapolate along the line: from x = 0 to x = 2, t = 1.5 gives 3.
  // Even at t = 1, rounding in a + (b - a) may miss b by a little.
  [[nodiscard]] static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Spherical interpolation of two positions seen as vectors from the origin: direction turns,
  // length is interpolated linearly. t is clamped to 0..1.
  [[nodiscard]] static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  [[nodiscard]] static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Per-axis product; the operators below multiply a Vector3 only by a float.
  [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  [[nodiscard]] static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  [[nodiscard]] static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Subtracts twice the part of direction along normal, so normal must have unit length. (1, -2,
  // 0) against up has a dot product of -2 and f = 4, which gives (1, 2, 0).
  [[nodiscard]] static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
    const float f = -2.f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  [[nodiscard]] static Vector3 Project(Vector3 v, Vector3 onNormal);
  [[nodiscard]] static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // Unsigned angle in degrees, 0 when either vector is (near) zero.
  [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
  // Sign from the axis: positive when from x to points along axis.
  [[nodiscard]] static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  [[nodiscard]] static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  [[nodiscard]] constexpr bool ExactlyEquals(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }

  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  // Dividing by zero does not throw: under IEEE rules nonzero components become infinite and zero
  // ones NaN.
  constexpr Vector3& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    // The three axes share one tolerance: a gap of 6e-6 on two axes sums to 7.2e-11 and is equal,
    // on all three to 1.08e-10 and is not.
    return dx * dx + dy * dy + dz * dz < 9.99999944E-11f;
  }
  friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

// inline lets each source file that includes the header share one definition, and constexpr makes
// the values ready before any dynamic initialization runs.
inline constexpr Vector3 Vector3::zero{0.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::one{1.f, 1.f, 1.f};
inline constexpr Vector3 Vector3::up{0.f, 1.f, 0.f};
inline constexpr Vector3 Vector3::down{0.f, -1.f, 0.f};
inline constexpr Vector3 Vector3::left{-1.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::right{1.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::forward{0.f, 0.f, 1.f};
inline constexpr Vector3 Vector3::back{0.f, 0.f, -1.f};
// Infinity minus infinity is NaN, so == says this constant differs even from itself; test for it
// with ExactlyEquals.
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace eng
