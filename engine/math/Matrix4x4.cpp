/*
 * Builds, combines, inverts and applies 4x4 transforms. Indexed access goes through Entries, which
 * maps a flat column-major index to a named member, while the point and vector products read the
 * members directly. TRS builds on Rotate, and equality compares through GetColumn. Matrices act on
 * column vectors, so in a product the right-hand one is applied first.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/core/Exceptions.h"

namespace eng {

namespace {
// Entry k = row + column * 4, through member pointers (no arithmetic across members).
constexpr float Matrix4x4::*kEntries[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Array-style access to the members of a matrix. It holds a reference, so it must not outlive that
// matrix, and it does no range check: k has to be 0..15 already.
struct EntryView {
  Matrix4x4& m;
  float& operator[](int k) const { return m.*kEntries[k]; }
};
struct ConstEntryView {
  const Matrix4x4& m;
  float operator[](int k) const { return m.*kEntries[k]; }
};
// Two overloads let the constness of the argument decide between writable references and plain
// values.
EntryView Entries(Matrix4x4& m) { return {m}; }
ConstEntryView Entries(const Matrix4x4& m) { return {m}; }
}  // namespace

float Matrix4x4::operator()(int row, int column) const {
  // Row and column are checked separately because a bad pair can still give a valid flat index:
  // row 4, column 0 would land on entry 4, which is m01.
  if (row < 0 || row > 3 || column < 0 || column > 3) throw IndexOutOfRange("Invalid matrix index!");
  return Entries(*this)[row + column * 4];
}
float& Matrix4x4::operator()(int row, int column) {
  if (row < 0 || row > 3 || column < 0 || column > 3) throw IndexOutOfRange("Invalid matrix index!");
  return Entries(*this)[row + column * 4];
}
float Matrix4x4::operator[](int index) const {
  if (index < 0 || index > 15) throw IndexOutOfRange("Invalid matrix index!");
  return Entries(*this)[index];
}
float& Matrix4x4::operator[](int index) {
  if (index < 0 || index > 15) throw IndexOutOfRange("Invalid matrix index!");
  return Entries(*this)[index];
}

// The range check comes from operator(), so a bad index throws here as well.
Vector4 Matrix4x4::GetColumn(int index) const {
  return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}
Vector4 Matrix4x4::GetRow(int index) const {
  return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}
// A bad index throws on the first assignment, before an entry has changed.
void Matrix4x4::SetColumn(int index, Vector4 c) {
  (*this)(0, index) = c.x;
  (*this)(1, index) = c.y;
  (*this)(2, index) = c.z;
  (*this)(3, index) = c.w;
}
void Matrix4x4::SetRow(int index, Vector4 r) {
  (*this)(index, 0) = r.x;
  (*this)(index, 1) = r.y;
  (*this)(index, 2) = r.z;
  (*this)(index, 3) = r.w;
}

// Expects a unit quaternion, as it doesn't normalize; another length would bring in scale and
// skew. The doubled products are shared between entries. For 90 degrees about z, z and w are about
// 0.7071, so zz and wz are 1, m00 is 0, m10 is 1 and m01 is -1: the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x2 = q.x * 2.f, y2 = q.y * 2.f, z2 = q.z * 2.f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 m;
  m.m00 = 1.f - (yy + zz);
  m.m01 = xy - wz;
  m.m02 = xz + wy;
  m.m10 = xy + wz;
  m.m11 = 1.f - (xx + zz);
  m.m12 = yz - wx;
  m.m20 = xz - wy;
  m.m21 = yz + wx;
  m.m22 = 1.f - (xx + yy);
  // The matrix starts out all zero, so the corner has to be set for points to keep their
  // translation and a w of 1.
  m.m33 = 1.f;
  return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 m = identity;
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  m.m33 = 1.f;
  return m;
}

// Gives the same transform as Translate * Rotate * Scale without the two matrix products. Scale is
// applied first, so it multiplies whole columns of the rotation, and position goes in unscaled.
// With no rotation, scale 2 and position 5 on x, a point at x = 1 ends at 2 + 5 = 7.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 m = Rotate(rotation);
  m.m00 *= scale.x;
  m.m10 *= scale.x;
  m.m20 *= scale.x;
  m.m01 *= scale.y;
  m.m11 *= scale.y;
  m.m21 *= scale.y;
  m.m02 *= scale.z;
  m.m12 *= scale.z;
  m.m22 *= scale.z;
  m.m03 = position.x;
  m.m13 = position.y;
  m.m23 = position.z;
  return m;
}

Matrix4x4 Matrix4x4::transpose() const {
  // A separate result is needed, since writing in place would overwrite entries that are still to
  // be read.
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) Entries(t)[c + r * 4] = Entries(*this)[r + c * 4];
  return t;
}

float Matrix4x4::determinant() const {
  const float a = m00, b = m01, c = m02, d = m03;
  const float e = m10, f = m11, g = m12, h = m13;
  const float i = m20, j = m21, k = m22, l = m23;
  const float mm = m30, n = m31, o = m32, p = m33;
  // These six 2x2 determinants come from the bottom two rows. Each is shared by two of the four
  // 3x3 cofactors in the expansion along the top row below.
  const float kp_lo = k * p - l * o, jp_ln = j * p - l * n, jo_kn = j * o - k * n;
  const float ip_lm = i * p - l * mm, io_km = i * o - k * mm, in_jm = i * n - j * mm;
  return a * (f * kp_lo - g * jp_ln + h * jo_kn) - b * (e * kp_lo - g * ip_lm + h * io_km) +
         c * (e * jp_ln - f * ip_lm + h * in_jm) - d * (e * jo_kn - f * io_km + g * in_jm);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion in double, then rounded back.
  double a[16];
  for (int idx = 0; idx < 16; ++idx) a[idx] = Entries(*this)[idx];
  // a is column-major; work on the row-major view r[row*4+col].
  double r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[row * 4 + col] = a[row + col * 4];
  double inv[16];
  // inv receives the transposed cofactors, again in row-major order: inv[4], in row 1 and column
  // 0, belongs to r[1], in row 0 and column 1. The signs alternate like a chessboard, so a sign or
  // index changed in one term spoils the whole inverse.
  inv[0] = r[5] * r[10] * r[15] - r[5] * r[11] * r[14] - r[9] * r[6] * r[15] + r[9] * r[7] * r[14] +
           r[13] * r[6] * r[11] - r[13] * r[7] * r[10];
  inv[4] = -r[4] * r[10] * r[15] + r[4] * r[11] * r[14] + r[8] * r[6] * r[15] - r[8] * r[7] * r[14] -
           r[12] * r[6] * r[11] + r[12] * r[7] * r[10];
  inv[8] = r[4] * r[9] * r[15] - r[4] * r[11] * r[13] - r[8] * r[5] * r[15] + r[8] * r[7] * r[13] +
           r[12] * r[5] * r[11] - r[12] * r[7] * r[9];
  inv[12] = -r[4] * r[9] * r[14] + r[4] * r[10] * r[13] + r[8] * r[5] * r[14] - r[8] * r[6] * r[13] -
            r[12] * r[5] * r[10] + r[12] * r[6] * r[9];
  inv[1] = -r[1] * r[10] * r[15] + r[1] * r[11] * r[14] + r[9] * r[2] * r[15] - r[9] * r[3] * r[14] -
           r[13] * r[2] * r[11] + r[13] * r[3] * r[10];
  inv[5] = r[0] * r[10] * r[15] - r[0] * r[11] * r[14] - r[8] * r[2] * r[15] + r[8] * r[3] * r[14] +
           r[12] * r[2] * r[11] - r[12] * r[3] * r[10];
  inv[9] = -r[0] * r[9] * r[15] + r[0] * r[11] * r[13] + r[8] * r[1] * r[15] - r[8] * r[3] * r[13] -
           r[12] * r[1] * r[11] + r[12] * r[3] * r[9];
  inv[13] = r[0] * r[9] * r[14] - r[0] * r[10] * r[13] - r[8] * r[1] * r[14] + r[8] * r[2] * r[13] +
            r[12] * r[1] * r[10] - r[12] * r[2] * r[9];
  inv[2] = r[1] * r[6] * r[15] - r[1] * r[7] * r[14] - r[5] * r[2] * r[15] + r[5] * r[3] * r[14] +
           r[13] * r[2] * r[7] - r[13] * r[3] * r[6];
  inv[6] = -r[0] * r[6] * r[15] + r[0] * r[7] * r[14] + r[4] * r[2] * r[15] - r[4] * r[3] * r[14] -
           r[12] * r[2] * r[7] + r[12] * r[3] * r[6];
  inv[10] = r[0] * r[5] * r[15] - r[0] * r[7] * r[13] - r[4] * r[1] * r[15] + r[4] * r[3] * r[13] +
            r[12] * r[1] * r[7] - r[12] * r[3] * r[5];
  inv[14] = -r[0] * r[5] * r[14] + r[0] * r[6] * r[13] + r[4] * r[1] * r[14] - r[4] * r[2] * r[13] -
            r[12] * r[1] * r[6] + r[12] * r[2] * r[5];
  inv[3] = -r[1] * r[6] * r[11] + r[1] * r[7] * r[10] + r[5] * r[2] * r[11] - r[5] * r[3] * r[10] -
           r[9] * r[2] * r[7] + r[9] * r[3] * r[6];
  inv[7] = r[0] * r[6] * r[11] - r[0] * r[7] * r[10] - r[4] * r[2] * r[11] + r[4] * r[3] * r[10] +
           r[8] * r[2] * r[7] - r[8] * r[3] * r[6];
  inv[11] = -r[0] * r[5] * r[11] + r[0] * r[7] * r[9] + r[4] * r[1] * r[11] - r[4] * r[3] * r[9] -
            r[8] * r[1] * r[7] + r[8] * r[3] * r[5];
  inv[15] = r[0] * r[5] * r[10] - r[0] * r[6] * r[9] - r[4] * r[1] * r[10] + r[4] * r[2] * r[9] +
            r[8] * r[1] * r[6] - r[8] * r[2] * r[5];
  // Expands along the first row, reusing the cofactors in the first column of inv. This is worked
  // out in double, apart from determinant(), which uses float, so the two can differ slightly.
  const double det = r[0] * inv[0] + r[1] * inv[4] + r[2] * inv[8] + r[3] * inv[12];
  // Just an exact zero counts as singular. A nearly singular matrix is still divided through and
  // can give very large entries.
  if (det == 0.0) return zero;
  Matrix4x4 out;
  // Stores the row-major result back in column-major order, with the division done in double
  // before rounding to float.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      Entries(out)[row + col * 4] = static_cast<float>(inv[row * 4 + col] / det);
  return out;
}

bool Matrix4x4::isIdentity() const {
  // Compares the floats exactly, so a rotation that has picked up rounding error isn't reported as
  // identity.
  for (int idx = 0; idx < 16; ++idx)
    if (Entries(*this)[idx] != Entries(identity)[idx]) return false;
  return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 v{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
  // w is the reciprocal of the transformed fourth coordinate: if the bottom row gives 2, the
  // result is halved. A point for which it gives 0 produces infinities or NaN.
  const float w = 1.f / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
  return {v.x * w, v.y * w, v.z * w};
}

// Skips the divide, so it agrees with MultiplyPoint just when the bottom row is 0 0 0 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaving out the fourth column drops translation, but scale still applies, so a unit direction
// may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
  Matrix4x4 res;
  // Entry (r, c) is row r of lhs times column c of rhs. A row is read in steps of 4 and a column
  // in steps of 1, following the column-major layout.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      Entries(res)[r + c * 4] =
          Entries(lhs)[r] * Entries(rhs)[c * 4] + Entries(lhs)[r + 4] * Entries(rhs)[1 + c * 4] +
          Entries(lhs)[r + 8] * Entries(rhs)[2 + c * 4] + Entries(lhs)[r + 12] * Entries(rhs)[3 + c * 4];
  return res;
}

// Keeps w and doesn't divide by it. Translation is scaled by v.w, so w = 1 treats v as a point and
// w = 0 as a direction.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Takes on the tolerance of the Vector4 comparison, unlike the exact test in isIdentity.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) &&
         a.GetColumn(2) == b.GetColumn(2) && a.GetColumn(3) == b.GetColumn(3);
}

}  // namespace eng
