#pragma once
// Rotation helpers: conversions, a 2D look rotation, random turns about z, and partial point
// rotations written into a caller's vector. The quaternion is never normalised first.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vexa::QuaternionExtension {

[[nodiscard]] inline eng::Vector4 ToVector4(eng::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
[[nodiscard]] inline eng::Quaternion ToQuaternion(eng::Vector4 q) { return {q.x, q.y, q.z, q.w}; }

// The rotation about z that turns the x axis toward `to` as seen from `from` (z unused).
[[nodiscard]] eng::Quaternion LookRotation2D(eng::Vector3 from, eng::Vector3 to);

// A turn about z by a whole number of degrees 0..359 from the shared random source; a fresh
// draw on every call.
[[nodiscard]] eng::Quaternion RandomZ();

// result = rotation applied to (point.x, point.y, 0).
void MulSkipZ(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point);
// result = (x', y', 0) of the rotated point.
void MulXY(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point);
// result = (x', 0, 0) of the rotated point.
void MulX(eng::Vector3& result, const eng::Quaternion& rotation, const eng::Vector3& point);
// output[outputStartIndex + i] = rotation applied to input[i] for i < length. Nothing for
// length < 1. An index past either array raises IndexOutOfRange when reached; the points
// written before it stay written.
void Mul(const std::vector<eng::Vector3>& input, const eng::Quaternion& rotation,
         std::vector<eng::Vector3>& output, int32_t outputStartIndex, int32_t length);

}  // namespace vexa::QuaternionExtension
