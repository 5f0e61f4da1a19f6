/*
 * Supplies the scalar maths the vector, matrix, quaternion and colour types build on: rounding,
 * limiting, interpolation and angle arithmetic. The angle helpers and PingPong rest on Repeat, and
 * the interpolators limit their factor through Clamp01. The functions keep no state; SmoothDamp
 * and SmoothDampAngle pass their running velocity through a reference the caller owns.
 */
#pragma once
// Single-precision maths as the game's runtime does it. Library functions are evaluated in
// double and rounded to float, so results match that runtime bit for bit; rounding to an
// integer is half-to-even.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/core/Convert.h"

namespace eng::Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
// The smallest positive float (a denormal).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

[[nodiscard]] inline float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
[[nodiscard]] inline float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
[[nodiscard]] inline float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
[[nodiscard]] inline float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
[[nodiscard]] inline float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
[[nodiscard]] inline float Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
[[nodiscard]] inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
[[nodiscard]] inline float Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
[[nodiscard]] inline float Abs(float f) { return std::fabs(f); }
[[nodiscard]] inline int32_t Abs(int32_t v) { return v < 0 ? -v : v; }  // wraps for the smallest int
[[nodiscard]] inline float Pow(float f, float p) {
  return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
[[nodiscard]] inline float Exp(float f) { return static_cast<float>(std::exp(static_cast<double>(f))); }
[[nodiscard]] inline float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
// Change of base by dividing natural logarithms, so Log(8, 2) is 3.
[[nodiscard]] inline float Log(float f, float base) {
  return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(base)));
}
[[nodiscard]] inline float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
[[nodiscard]] inline float Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
[[nodiscard]] inline float Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
// Half-to-even, never away from zero: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
[[nodiscard]] inline float Round(float f) {
  return static_cast<float>(std::nearbyint(static_cast<double>(f)));
}
// Rounds downwards before converting, so -1.5 gives -2, where a plain cast would give -1.
[[nodiscard]] inline int32_t FloorToInt(float f) { return DoubleToInt(std::floor(static_cast<double>(f))); }
[[nodiscard]] inline int32_t CeilToInt(float f) { return DoubleToInt(std::ceil(static_cast<double>(f))); }
[[nodiscard]] inline int32_t RoundToInt(float f) {
  return DoubleToInt(std::nearbyint(static_cast<double>(f)));
}

// A NaN in either argument makes the comparison false, which returns b. Argument order therefore
// matters: Min(NaN, 1) is 1, but Min(1, NaN) is NaN.
[[nodiscard]] constexpr float Min(float a, float b) { return a < b ? a : b; }
[[nodiscard]] constexpr float Max(float a, float b) { return a > b ? a : b; }
[[nodiscard]] constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
[[nodiscard]] constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
// 0 for an empty list.
[[nodiscard]] constexpr float Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.f;
  float m = *values.begin();
  // A NaN later in the list is skipped, while a NaN in first place stays as the result.
  for (float v : values) m = v < m ? v : m;
  return m;
}
[[nodiscard]] constexpr float Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.f;
  float m = *values.begin();
  for (float v : values) m = v > m ? v : m;
  return m;
}

// 1 for zero (and -0), -1 for negatives and NaN.
[[nodiscard]] constexpr float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }

// The lower bound is tested first, so callers must pass min <= max. A NaN value fails both tests
// and comes back unchanged.
[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
[[nodiscard]] constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
// NaN passes through unchanged.
[[nodiscard]] constexpr float Clamp01(float value) {
  if (value < 0.f) return 0.f;
  if (value > 1.f) return 1.f;
  return value;
}

// Because b - a is rounded, t = 1 can miss b slightly when the two differ greatly in size.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
  // Also works for a falling range: with a = 20 and b = 10, the value 15 gives 0.5. The a == b
  // case would divide by zero.
  return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
}
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself makes the last step land exactly. From 0 to 10 by 3 the values are 3,
  // 6, 9, 10. A negative maxDelta moves away from the target.
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
[[nodiscard]] inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t^2 - 2t^3 has zero slope at both ends, which eases the start and the stop. At t =
  // 0.25 the weight is 0.15625.
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}
// t wrapped into [0, length].
[[nodiscard]] inline float Repeat(float t, float length) {
  // Floor, unlike truncation, brings negative t into range: Repeat(-1, 3) is -1 + 3 = 2. The clamp
  // catches rounding that lands just outside, and a length of 0 yields NaN.
  return Clamp(t - Floor(t / length) * length, 0.f, length);
}
// Goes 0 -> length -> 0 as t runs over each 2 * length.
[[nodiscard]] inline float PingPong(float t, float length) {
  // With length 3, t = 4 stays 4 within the doubled range of 6, and 3 - |4 - 3| gives 2 on the way
  // back.
  t = Repeat(t, length * 2.f);
  return length - Abs(t - length);
}
// Shortest signed difference in degrees, in (-180, 180].
[[nodiscard]] inline float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 is over half a turn and becomes -20.
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}
[[nodiscard]] inline float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.f);
  if (delta > 180.f) delta -= 360.f;
  // Starts from a and isn't wrapped, so halfway from 350 to 10 is 360, not 0.
  return a + delta * Clamp01(t);
}
[[nodiscard]] inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach, the target is returned as passed in. Otherwise the step runs along the unwrapped
  // angle: 350 towards 10 by 5 gives 355, by 30 gives 10.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}
[[nodiscard]] inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000. The Epsilon term keeps it
  // above zero, as the strict < would otherwise report 0 and 0 as different.
  return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
}

// Critically damped smoothing toward target; currentVelocity is updated. When the step would
// pass the target it stops there with zero velocity (also for deltaTime 0, where the velocity
// would otherwise become NaN and poison every later step).
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace eng::Mathf
