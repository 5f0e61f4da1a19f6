#pragma once
// Component-wise arithmetic on 2D vectors. A name ending in Local changes the vector it gets by
// reference; the same name without Local returns a new value. Division by zero follows IEEE.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vexa::Vector2Extension {

// Writable; made by negation, so down.x and left.y are negative zeros.
inline eng::Vector2 down = -eng::Vector2::up;
inline eng::Vector2 left = -eng::Vector2::right;

[[nodiscard]] inline eng::Vector2 SetX(eng::Vector2 v, float f) { return {f, v.y}; }
[[nodiscard]] inline eng::Vector2 SetY(eng::Vector2 v, float f) { return {v.x, f}; }
inline void SetXLocal(eng::Vector2& v, float f) { v.x = f; }
inline void SetYLocal(eng::Vector2& v, float f) { v.y = f; }
inline void SetXYLocal(eng::Vector2& v, float x, float y) {
  v.x = x;
  v.y = y;
}
inline void SetLocal(eng::Vector2& v, float x, float y) { SetXYLocal(v, x, y); }
[[nodiscard]] inline eng::Vector3 SetZ(eng::Vector2 v, float f) { return {v.x, v.y, f}; }

[[nodiscard]] inline eng::Vector3 ToVector3(eng::Vector2 v) { return {v.x, v.y, 0.f}; }
[[nodiscard]] inline eng::Vector3 ToVector3(eng::Vector2 v, float z) { return {v.x, v.y, z}; }
[[nodiscard]] std::vector<eng::Vector3> ToVector3Array(const std::vector<eng::Vector2>& vector);

[[nodiscard]] inline eng::Vector2 AddX(eng::Vector2 v, float f) { return {v.x + f, v.y}; }
[[nodiscard]] inline eng::Vector2 AddY(eng::Vector2 v, float f) { return {v.x, v.y + f}; }
inline void AddXLocal(eng::Vector2& v, float f) { v.x += f; }
inline void AddYLocal(eng::Vector2& v, float f) { v.y += f; }
[[nodiscard]] inline eng::Vector2 Add(eng::Vector2 v, eng::Vector2 b) { return {v.x + b.x, v.y + b.y}; }
[[nodiscard]] inline eng::Vector2 Add(eng::Vector2 v, float x, float y) { return {v.x + x, v.y + y}; }
inline void AddLocal(eng::Vector2& v, eng::Vector2 b) {
  v.x += b.x;
  v.y += b.y;
}
inline void AddLocal(eng::Vector2& v, float x, float y) {
  v.x += x;
  v.y += y;
}

[[nodiscard]] inline eng::Vector2 MulX(eng::Vector2 v, float f) { return {v.x * f, v.y}; }
[[nodiscard]] inline eng::Vector2 MulY(eng::Vector2 v, float f) { return {v.x, v.y * f}; }
inline void MulXLocal(eng::Vector2& v, float f) { v.x *= f; }
inline void MulYLocal(eng::Vector2& v, float f) { v.y *= f; }
[[nodiscard]] inline eng::Vector2 Mul(eng::Vector2 v, eng::Vector2 b) { return {v.x * b.x, v.y * b.y}; }
inline void MulLocal(eng::Vector2& v, eng::Vector2 b) {
  v.x *= b.x;
  v.y *= b.y;
}

[[nodiscard]] inline eng::Vector2 DivX(eng::Vector2 v, float f) { return {v.x / f, v.y}; }
[[nodiscard]] inline eng::Vector2 DivY(eng::Vector2 v, float f) { return {v.x, v.y / f}; }
inline void DivXLocal(eng::Vector2& v, float f) { v.x /= f; }
inline void DivYLocal(eng::Vector2& v, float f) { v.y /= f; }
[[nodiscard]] inline eng::Vector2 Div(eng::Vector2 v, eng::Vector2 b) { return {v.x / b.x, v.y / b.y}; }
inline void DivLocal(eng::Vector2& v, eng::Vector2 b) {
  v.x /= b.x;
  v.y /= b.y;
}

// Draws from the shared random source, x first.
[[nodiscard]] eng::Vector2 Random(float minX, float maxX, float minY, float maxY);
// A number between the vector's two components.
[[nodiscard]] float Random(eng::Vector2 v);

// Counter-clockwise by `degrees` when y points up, in single precision.
[[nodiscard]] eng::Vector2 Rotate(eng::Vector2 v, float degrees);

// from moves to from + (to - from) * clamp01(t).
void LerpLocal(eng::Vector2& from, eng::Vector2 to, float t);
// cache becomes from + (to - from) * clamp01(t).
void Lerp(eng::Vector2& cache, eng::Vector2 from, eng::Vector2 to, float t);
// Unclamped, from's z unused.
[[nodiscard]] eng::Vector2 Lerp(eng::Vector3 from, eng::Vector2 to, float t);

// Critically damped smoothing toward target; currentVelocity is updated. Without maxSpeed it is
// unlimited; without deltaTime the scaled frame step is used. smoothTime is at least 0.0001.
[[nodiscard]] eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target,
                                      eng::Vector2& currentVelocity, float smoothTime);
[[nodiscard]] eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target,
                                      eng::Vector2& currentVelocity, float smoothTime, float maxSpeed);
[[nodiscard]] eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target,
                                      eng::Vector2& currentVelocity, float smoothTime, float maxSpeed,
                                      float deltaTime);
// The same, storing the result into current.
void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime);
void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime, float maxSpeed);
void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime);

}  // namespace vexa::Vector2Extension
