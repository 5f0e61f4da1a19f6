/*
 * Carries four floats through the same kind of arithmetic as the smaller vectors, with w treated
 * as an ordinary fourth component in lengths, dot products and comparisons. Smaller vectors widen
 * to it implicitly with the missing components at zero, and it narrows back by dropping
 * components. Lerp, Distance, magnitude and == are built on other functions of the struct, so a
 * change to LerpUnclamped, subtraction or sqrMagnitude reaches them too.
 */
#pragma once
// 4D vector of 32-bit floats; == is approximate like the other vectors.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Vector4 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  // Defaults to 0, not 1; code that needs a homogeneous point must set w itself.
  float w = 0.f;

  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
  // w stays 0: (1, 2, 3) becomes (1, 2, 3, 0).
  constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
  constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}          // NOLINT
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6). For a perspective divide,
  // compute v / v.w first, which gives (1, 2, 3, 1).
  constexpr operator Vector3() const { return {x, y, z}; }  // NOLINT
  constexpr operator Vector2() const { return {x, y}; }     // NOLINT

  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // Throws IndexOutOfRange for an index outside 0..3.
  [[nodiscard]] float operator[](int index) const;
  float& operator[](int index);
  // Needs all four values; to change one component, assign the field or use the indexer.
  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Includes w, so a vector widened from a Vector3 keeps its length, while (2, 3, 6, 1) gives 50
  // instead of 49.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  [[nodiscard]] float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  [[nodiscard]] Vector4 normalized() const;
  void Normalize() { *this = normalized(); }

  [[nodiscard]] static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  [[nodiscard]] static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
  [[nodiscard]] static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    // Only t is limited here; the formula lives in LerpUnclamped, so the two agree for t within
    // 0..1.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  [[nodiscard]] static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  [[nodiscard]] static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  [[nodiscard]] static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  [[nodiscard]] static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  // Each component is chosen separately, w included: (1, 5, 0, 2) and (3, 2, 0, 1) give (3, 5, 0,
  // 2).
  [[nodiscard]] static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }

  // No tolerance, and w must match as well; convert both sides to Vector3 first to ignore it.
  [[nodiscard]] constexpr bool ExactlyEquals(Vector4 o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }

  constexpr Vector4& operator+=(Vector4 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(Vector4 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    w *= d;
    return *this;
  }
  // Taking d by value matters for v /= v.x: (2, 4, 6, 2) becomes (1, 2, 3, 1), whereas a reference
  // would see x already changed to 1.
  constexpr Vector4& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    w /= d;
    return *this;
  }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  // The difference in w counts like any other: 2e-5 in w alone gives 4e-10, so the vectors are
  // unequal. A NaN component makes == false and != true.
  friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 9.99999944E-11f; }
  friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
};

inline constexpr Vector4 Vector4::zero{0.f, 0.f, 0.f, 0.f};
inline constexpr Vector4 Vector4::one{1.f, 1.f, 1.f, 1.f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace eng
