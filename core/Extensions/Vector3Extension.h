#pragma once
// Component-wise arithmetic on 3D vectors. A name ending in Local changes the vector it gets by
// reference; the same name without Local returns a new value. Division by zero follows IEEE.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vexa::Vector3Extension {

[[nodiscard]] inline eng::Vector3 SetX(eng::Vector3 v, float x) { return {x, v.y, v.z}; }
[[nodiscard]] inline eng::Vector3 SetY(eng::Vector3 v, float y) { return {v.x, y, v.z}; }
[[nodiscard]] inline eng::Vector3 SetZ(eng::Vector3 v, float z) { return {v.x, v.y, z}; }
inline void SetXLocal(eng::Vector3& v, float x) { v.x = x; }
inline void SetYLocal(eng::Vector3& v, float y) { v.y = y; }
inline void SetZLocal(eng::Vector3& v, float z) { v.z = z; }
[[nodiscard]] inline eng::Vector3 SetXY(eng::Vector3 v, float x, float y) { return {x, y, v.z}; }
[[nodiscard]] inline eng::Vector3 SetXY(eng::Vector3 v, eng::Vector2 param) {
  return {param.x, param.y, v.z};
}
[[nodiscard]] inline eng::Vector3 SetYZ(eng::Vector3 v, float y, float z) { return {v.x, y, z}; }
[[nodiscard]] inline eng::Vector3 SetXZ(eng::Vector3 v, float x, float z) { return {x, v.y, z}; }
inline void SetXYLocal(eng::Vector3& v, float x, float y) {
  v.x = x;
  v.y = y;
}
inline void SetYZLocal(eng::Vector3& v, float y, float z) {
  v.y = y;
  v.z = z;
}
inline void SetXZLocal(eng::Vector3& v, float x, float z) {
  v.x = x;
  v.z = z;
}
[[nodiscard]] inline eng::Vector3 Set(eng::Vector3 v, eng::Vector2 b) { return {b.x, b.y, v.z}; }
[[nodiscard]] inline eng::Vector3 Set(eng::Vector3 v, float x, float y) { return {x, y, v.z}; }
inline void SetLocal(eng::Vector3& v, eng::Vector2 b) { SetXYLocal(v, b.x, b.y); }
inline void SetLocal(eng::Vector3& v, float x, float y) { SetXYLocal(v, x, y); }
inline void SetLocal(eng::Vector3& v, float x, float y, float z) { v.Set(x, y, z); }

[[nodiscard]] inline eng::Vector3 AddX(eng::Vector3 v, float f) { return {v.x + f, v.y, v.z}; }
[[nodiscard]] inline eng::Vector3 AddY(eng::Vector3 v, float f) { return {v.x, v.y + f, v.z}; }
[[nodiscard]] inline eng::Vector3 AddZ(eng::Vector3 v, float f) { return {v.x, v.y, v.z + f}; }
inline void AddXLocal(eng::Vector3& v, float f) { v.x += f; }
inline void AddYLocal(eng::Vector3& v, float f) { v.y += f; }
inline void AddZLocal(eng::Vector3& v, float f) { v.z += f; }
[[nodiscard]] inline eng::Vector3 AddXY(eng::Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
[[nodiscard]] inline eng::Vector3 Add(eng::Vector3 v, float x, float y) { return AddXY(v, x, y); }
inline void AddLocal(eng::Vector3& v, float x, float y) {
  v.x += x;
  v.y += y;
}
// A 2D b leaves z as it is.
[[nodiscard]] inline eng::Vector3 Add(eng::Vector3 v, eng::Vector2 b) { return {v.x + b.x, v.y + b.y, v.z}; }
inline void AddLocal(eng::Vector3& v, eng::Vector2 b) { AddLocal(v, b.x, b.y); }
inline void AddLocal(eng::Vector3& v, const eng::Vector3& b) {
  v.x += b.x;
  v.y += b.y;
  v.z += b.z;
}

[[nodiscard]] inline eng::Vector3 SubX(eng::Vector3 v, float f) { return {v.x - f, v.y, v.z}; }
[[nodiscard]] inline eng::Vector3 SubY(eng::Vector3 v, float f) { return {v.x, v.y - f, v.z}; }
// The result keeps a.z (b.z is not subtracted).
[[nodiscard]] inline eng::Vector3 Sub(eng::Vector3 a, eng::Vector3 b) { return {a.x - b.x, a.y - b.y, a.z}; }
inline void SubLocal(eng::Vector3& v, const eng::Vector3& b) {
  v.x -= b.x;
  v.y -= b.y;
  v.z -= b.z;
}

[[nodiscard]] inline eng::Vector3 MulX(eng::Vector3 v, float f) { return {v.x * f, v.y, v.z}; }
[[nodiscard]] inline eng::Vector3 MulY(eng::Vector3 v, float f) { return {v.x, v.y * f, v.z}; }
[[nodiscard]] inline eng::Vector3 MulZ(eng::Vector3 v, float f) { return {v.x, v.y, v.z * f}; }
inline void MulXLocal(eng::Vector3& v, float f) { v.x *= f; }
inline void MulYLocal(eng::Vector3& v, float f) { v.y *= f; }
inline void MulZLocal(eng::Vector3& v, float f) { v.z *= f; }
[[nodiscard]] inline eng::Vector3 MulXZ(eng::Vector3 v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
[[nodiscard]] inline eng::Vector3 Mul(eng::Vector3 v, eng::Vector3 b) {
  return {v.x * b.x, v.y * b.y, v.z * b.z};
}
// A 2D b leaves z as it is.
[[nodiscard]] inline eng::Vector3 Mul(eng::Vector3 v, eng::Vector2 b) { return {v.x * b.x, v.y * b.y, v.z}; }

[[nodiscard]] inline eng::Vector3 DivX(eng::Vector3 v, float f) { return {v.x / f, v.y, v.z}; }
[[nodiscard]] inline eng::Vector3 DivY(eng::Vector3 v, float f) { return {v.x, v.y / f, v.z}; }
[[nodiscard]] inline eng::Vector3 DivZ(eng::Vector3 v, float f) { return {v.x, v.y, v.z / f}; }
inline void DivXLocal(eng::Vector3& v, float f) { v.x /= f; }
inline void DivYLocal(eng::Vector3& v, float f) { v.y /= f; }
inline void DivZLocal(eng::Vector3& v, float f) { v.z /= f; }
[[nodiscard]] inline eng::Vector3 Div(eng::Vector3 v, eng::Vector3 b) {
  return {v.x / b.x, v.y / b.y, v.z / b.z};
}
// A 2D b leaves z as it is.
[[nodiscard]] inline eng::Vector3 Div(eng::Vector3 v, eng::Vector2 b) { return {v.x / b.x, v.y / b.y, v.z}; }

[[nodiscard]] eng::Vector3 Abs(eng::Vector3 v);

// Draws from the shared random source in the order x, y, z.
[[nodiscard]] eng::Vector3 Random(eng::Vector3 close, eng::Vector3 far);
[[nodiscard]] eng::Vector3 Random(eng::Vector3 v);
[[nodiscard]] eng::Vector3 Random();

[[nodiscard]] inline eng::Vector2 ToVector2(eng::Vector3 v) { return {v.x, v.y}; }
[[nodiscard]] std::vector<eng::Vector2> ToVector2List(const std::vector<eng::Vector3>& vector);
[[nodiscard]] std::vector<eng::Vector2> ToVector2Array(const std::vector<eng::Vector3>& vector);
[[nodiscard]] std::vector<eng::Vector3> ToVector3List(const std::vector<eng::Vector2>& vector);

// backingField becomes from + (to - from) * clamp01(t).
void Lerp(eng::Vector3& backingField, eng::Vector3 from, eng::Vector3 to, float t);
// from moves to from + (to - from) * clamp01(t).
void LerpLocal(eng::Vector3& from, const eng::Vector3& to, float t);
// from.x and from.y move with clamp01(t); from.z stays.
void LerpLocal(eng::Vector3& from, const eng::Vector2& to, float t);
// Not clamped: t = 2 goes past `to` by the same distance again.
[[nodiscard]] inline eng::Vector3 Lerp(eng::Vector3 from, eng::Vector3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// 3s^2 - 2s^3 of the clamped t, as from + (to - from) * s.
[[nodiscard]] eng::Vector3 SmoothStep(eng::Vector3 fromTarget, eng::Vector3 toTarget, float t);

// Critically damped smoothing toward target; currentVelocity is updated. Without maxSpeed it is
// unlimited; without deltaTime the scaled frame step is used (the unscaled one for the Unscaled
// forms). smoothTime is at least 0.0001. The Local forms store the result into current.
[[nodiscard]] eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target,
                                      eng::Vector3& currentVelocity, float smoothTime);
[[nodiscard]] eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target,
                                      eng::Vector3& currentVelocity, float smoothTime, float maxSpeed);
[[nodiscard]] eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target,
                                      eng::Vector3& currentVelocity, float smoothTime, float maxSpeed,
                                      float deltaTime);
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime);
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime, float maxSpeed);
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);
[[nodiscard]] eng::Vector3 SmoothDampUnscaled(eng::Vector3 current, eng::Vector3 target,
                                              eng::Vector3& currentVelocity, float smoothTime);
[[nodiscard]] eng::Vector3 SmoothDampUnscaled(eng::Vector3 current, eng::Vector3 target,
                                              eng::Vector3& currentVelocity, float smoothTime,
                                              float maxSpeed);
void SmoothDampUnscaledLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                             float smoothTime);
void SmoothDampUnscaledLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                             float smoothTime, float maxSpeed);

// The z part of the cross product; the z inputs are not used.
[[nodiscard]] inline float Cross(eng::Vector3 a, eng::Vector3 b) { return a.x * b.y - a.y * b.x; }
// (a.z - b.z)^2 + ((a.x - b.x)^2 + (a.y - b.y)^2), in that grouping.
[[nodiscard]] float SqrDistance(eng::Vector3 a, eng::Vector3 b);
// Each component quantised to 1 / multiplier (ties to even). Outside the int range a component
// becomes the smallest int divided by the multiplier.
[[nodiscard]] eng::Vector3 Compress(eng::Vector3 v, int32_t multiplier = 1000);

}  // namespace vexa::Vector3Extension
