/*
 * Gives 2D code a small value type with its arithmetic, comparison and interpolation. Vectors are
 * passed by value, except for the currentVelocity of SmoothDamp, so v += v reads an intact copy of
 * its operand. Results are built component by component, while lengths and distances come from a
 * sum of squares. The named constants are declared inside the struct and defined after it.
 */
#pragma once
// 2D vector of 32-bit floats. == is approximate (squared distance below 1e-10), as the game's
// runtime compares vectors; use ExactlyEquals for bit-level tests.
#include <cstddef>

#include "engine/math/Mathf.h"

namespace eng {

struct Vector2 {
  float x = 0.f;
  float y = 0.f;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here, since Vector2 is still an incomplete type inside its own body; the
  // constexpr definitions must follow the struct.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  // Throws IndexOutOfRange for an index other than 0 or 1.
  [[nodiscard]] float operator[](int index) const;
  float& operator[](int index);
  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  // Enough for comparing lengths without a square root, provided the limit is squared too: (3, 4)
  // gives 25, so test it against r * r.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
  [[nodiscard]] float magnitude() const { return Mathf::Sqrt(x * x + y * y); }
  // Zero when the magnitude is at most 1e-5.
  [[nodiscard]] Vector2 normalized() const;
  // A vector too short to normalize becomes (0, 0) in place, so its direction is lost.
  void Normalize() { *this = normalized(); }

  [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  [[nodiscard]] static float Distance(Vector2 a, Vector2 b) {
    return Vector2(a.x - b.x, a.y - b.y).magnitude();
  }
  // Clamping keeps the result between the ends: from x = 2 to x = 6, t = 0.25 gives 3 and t = 1.5
  // gives 6, where LerpUnclamped gives 8.
  [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  [[nodiscard]] static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  [[nodiscard]] static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per axis, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  [[nodiscard]] static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  [[nodiscard]] static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // Quarter turn counter-clockwise with the length kept: (2, 1) becomes (-1, 2).
  [[nodiscard]] static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  // The normal must have unit length. (1, -1) against (0, 1) has f = 2 and gives (1, 1); against
  // (0, 2), f = 4 and y becomes 7.
  [[nodiscard]] static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
    const float f = -2.f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y};
  }
  // Unsigned angle in degrees, 0 when either vector is (near) zero.
  [[nodiscard]] static float Angle(Vector2 from, Vector2 to);
  // Counter-clockwise positive.
  [[nodiscard]] static float SignedAngle(Vector2 from, Vector2 to);
  [[nodiscard]] static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // Uses float ==, so 0 matches -0 and a NaN component matches nothing.
  [[nodiscard]] constexpr bool ExactlyEquals(Vector2 o) const { return x == o.x && y == o.y; }

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float d) {
    x *= d;
    y *= d;
    return *this;
  }
  // d is a copy, so v /= v.x still divides y by the old x: (4, 8) becomes (1, 2).
  constexpr Vector2& operator/=(float d) {
    x /= d;
    y /= d;
    return *this;
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  // Negation flips zeros too: -up is (-0, -1).
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Not transitive: x values 0, 8e-6 and 1.6e-5 are equal pairwise in sequence (6.4e-11), but
    // the outer two are not (2.56e-10).
    return dx * dx + dy * dy < 9.99999944E-11f;
  }
  friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

inline constexpr Vector2 Vector2::zero{0.f, 0.f};
inline constexpr Vector2 Vector2::one{1.f, 1.f};
inline constexpr Vector2 Vector2::up{0.f, 1.f};
inline constexpr Vector2 Vector2::down{0.f, -1.f};
inline constexpr Vector2 Vector2::left{-1.f, 0.f};
inline constexpr Vector2 Vector2::right{1.f, 0.f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace eng
