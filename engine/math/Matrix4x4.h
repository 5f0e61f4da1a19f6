#pragma once
// 4x4 float matrix acting on column vectors. Entries are mRC (row R, column C) and are stored
// column after column (m00, m10, m20, m30, m01, ...), the order the byte format writes them.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

struct Matrix4x4 {
  float m00 = 0.f, m10 = 0.f, m20 = 0.f, m30 = 0.f;
  float m01 = 0.f, m11 = 0.f, m21 = 0.f, m31 = 0.f;
  float m02 = 0.f, m12 = 0.f, m22 = 0.f, m32 = 0.f;
  float m03 = 0.f, m13 = 0.f, m23 = 0.f, m33 = 0.f;

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : m00(c0.x),
        m10(c0.y),
        m20(c0.z),
        m30(c0.w),
        m01(c1.x),
        m11(c1.y),
        m21(c1.z),
        m31(c1.w),
        m02(c2.x),
        m12(c2.y),
        m22(c2.z),
        m32(c2.w),
        m03(c3.x),
        m13(c3.y),
        m23(c3.z),
        m33(c3.w) {}

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;

  // Throws IndexOutOfRange outside 0..3 / 0..15 (index = row + column * 4).
  [[nodiscard]] float operator()(int row, int column) const;
  float& operator()(int row, int column);
  [[nodiscard]] float operator[](int index) const;
  float& operator[](int index);

  [[nodiscard]] Vector4 GetColumn(int index) const;
  [[nodiscard]] Vector4 GetRow(int index) const;
  void SetColumn(int index, Vector4 column);
  void SetRow(int index, Vector4 row);

  [[nodiscard]] static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  [[nodiscard]] static Matrix4x4 Translate(Vector3 v);
  [[nodiscard]] static Matrix4x4 Rotate(Quaternion q);
  [[nodiscard]] static Matrix4x4 Scale(Vector3 v);
  void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    *this = TRS(position, rotation, scale);
  }

  [[nodiscard]] Matrix4x4 transpose() const;
  // General inverse; the zero matrix when singular.
  [[nodiscard]] Matrix4x4 inverse() const;
  [[nodiscard]] static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
  [[nodiscard]] static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
  [[nodiscard]] float determinant() const;
  [[nodiscard]] bool isIdentity() const;

  // Full transform with the projective divide.
  [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform (the bottom row is taken as 0 0 0 1).
  [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction: no translation.
  [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
  friend Vector4 operator*(const Matrix4x4& lhs, Vector4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1.f, 0.f, 0.f, 0.f), Vector4(0.f, 1.f, 0.f, 0.f),
                                               Vector4(0.f, 0.f, 1.f, 0.f), Vector4(0.f, 0.f, 0.f, 1.f)};

}  // namespace eng
