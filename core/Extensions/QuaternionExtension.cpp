/*
 * Rotates points by a quaternion, in full or for chosen components only, and builds rotations
 * about z. Each point rotation first expands the quaternion into Terms, nine products that serve
 * as a 3x3 matrix, then evaluates just the rows it needs. The rows assume a unit quaternion; any
 * other length distorts the result.
 */
#include "core/Extensions/QuaternionExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace vexa::QuaternionExtension {

namespace {
// The doubled components and their products, shared by the partial rotations.
struct Terms {
  float xx, yy, zz, xy, xz, yz, wx, wy, wz;
  // Doubling first gives the factor 2 of the matrix form. For 90 degrees about z (z = w = 0.707),
  // zz and wz are 1, so (1, 0, 0) becomes (0, 1, 0).
  explicit Terms(const eng::Quaternion& q) {
    const float x2 = q.x * 2.f;
    const float y2 = q.y * 2.f;
    const float z2 = q.z * 2.f;
    xx = q.x * x2;
    yy = q.y * y2;
    zz = q.z * z2;
    xy = q.x * y2;
    xz = q.x * z2;
    yz = q.y * z2;
    wx = q.w * x2;
    wy = q.w * y2;
    wz = q.w * z2;
  }
  [[nodiscard]] float X(const eng::Vector3& p) const {
    return (1.f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z;
  }
  [[nodiscard]] float Y(const eng::Vector3& p) const {
    return (xy + wz) * p.x + (1.f - (xx + zz)) * p.y + (yz - wx) * p.z;
  }
  [[nodiscard]] float Z(const eng::Vector3& p) const {
    return (xz - wy) * p.x + (yz + wx) * p.y + (1.f - (xx + yy)) * p.z;
  }
};
}  // namespace

eng::Quaternion LookRotation2D(eng::Vector3 from, eng::Vector3 to) {
  const float angle = eng::Mathf::Atan2(to.y - from.y, to.x - from.x);
  return eng::Quaternion::AngleAxis(angle * eng::Mathf::Rad2Deg, eng::Vector3(0.f, 0.f, 1.f));
}

eng::Quaternion RandomZ() {
  const int32_t degrees = eng::Random::Shared().Range(0, 360);
  // A quaternion holds the sine and cosine of half the angle: a draw of 90 gives z = w = 0.707.
  const float half = static_cast<float>(degrees) * eng::Mathf::Deg2Rad * 0.5f;
  return {0.f, 0.f, eng::Mathf::Sin(half), eng::Mathf::Cos(half)};
}

void MulSkipZ(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point) {
  const Terms t(rotation);
  // Only the input z is dropped; a rotation that tilts out of the plane still gives a nonzero z in
  // the result.
  const eng::Vector3 flat(point.x, point.y, 0.f);
  result = {t.X(flat), t.Y(flat), t.Z(flat)};
}

void MulXY(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point) {
  const Terms t(rotation);
  result = {t.X(point), t.Y(point), 0.f};
}

void MulX(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point) {
  const Terms t(rotation);
  result = {t.X(point), 0.f, 0.f};
}

void Mul(const std::vector<eng::Vector3>& input, const eng::Quaternion& rotation,
         std::vector<eng::Vector3>& output, int32_t outputStartIndex, int32_t length) {
  if (length < 1) return;
  const Terms t(rotation);
  for (int32_t i = 0; i < length; ++i) {
    if (static_cast<size_t>(i) >= input.size()) {
      throw eng::IndexOutOfRange("Index was outside the bounds of the array.");
    }
    // Added in 64 bits, so a start near the int32 limit cannot wrap round to a valid index.
    const int64_t target = static_cast<int64_t>(outputStartIndex) + i;
    if (target < 0 || static_cast<uint64_t>(target) >= output.size()) {
      throw eng::IndexOutOfRange("Index was outside the bounds of the array.");
    }
    const eng::Vector3& p = input[static_cast<size_t>(i)];
    // With one vector as input and output, start 0 works in place, but start 1 would overwrite
    // input[1] before it is read.
    output[static_cast<size_t>(target)] = {t.X(p), t.Y(p), t.Z(p)};
  }
}

}  // namespace vexa::QuaternionExtension
