#pragma once
// Rotation as a unit quaternion (x, y, z vector part, w scalar). Euler angles are degrees,
// applied z first, then x, then y (R = Ry * Rx * Rz); read back in [0, 360).
// forward of a rotation q is q * (0, 0, 1). == compares by dot product (> 1 - 1e-6).
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Quaternion {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 0.f;

  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  [[nodiscard]] float operator[](int index) const;
  float& operator[](int index);
  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  [[nodiscard]] static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  [[nodiscard]] Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

  // Axis need not be normalised; a zero axis gives identity.
  [[nodiscard]] static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward is `forward` and whose up lies in the plane of `forward` and `upwards`.
  // A zero forward gives identity.
  [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
  [[nodiscard]] static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
  [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear blend along the shorter arc.
  [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  [[nodiscard]] static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // Conjugate: the inverse of a unit quaternion.
  [[nodiscard]] static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  [[nodiscard]] static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations.
  [[nodiscard]] static float Angle(Quaternion a, Quaternion b);
  [[nodiscard]] static Quaternion Normalize(Quaternion q);
  [[nodiscard]] Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  [[nodiscard]] constexpr bool ExactlyEquals(Quaternion o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }

  friend constexpr Quaternion operator*(Quaternion l, Quaternion r) {
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
  }
  // Rotates a point (the quaternion is not normalised first).
  friend constexpr Vector3 operator*(Quaternion q, Vector3 p) {
    const float x2 = q.x * 2.f;
    const float y2 = q.y * 2.f;
    const float z2 = q.z * 2.f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.f - (xx + yy)) * p.z};
  }
  friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.f - kEpsilon; }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.f, 0.f, 0.f, 1.f};

}  // namespace eng
