#pragma once
// Rounding to decimals, tolerant comparison, range tests, a non-negative modulo, clamps,
// percentages, the ease (Herp) and bounce (Berp) curves, clamped addition with remainder,
// integer powers and interpolations. Single precision throughout; ties round to even.
#include <cstdint>
#include <vector>

namespace vexa::MathfHelper {

// The largest value; 0 for an empty array.
[[nodiscard]] int64_t Max(const std::vector<int64_t>& values);

// a rounded to `precision` decimals (0.125 at 2 gives 0.12).
[[nodiscard]] float RoundToPrecision(float a, int32_t precision);
// a and b rounded as RoundToPrecision does, then compared with a relative tolerance.
[[nodiscard]] bool ApproximatelyScale(float a, float b, int32_t precision);

// Both ends included.
[[nodiscard]] inline bool Between(float value, float min, float max) { return min <= value && value <= max; }
// max excluded.
[[nodiscard]] inline bool Between(int32_t value, int32_t min, int32_t max) {
  return min <= value && value < max;
}

// k mod n in 0..n-1 for a positive n. DivideByZero for n = 0; Overflow for the smallest int by -1.
[[nodiscard]] int32_t Modulo(int32_t k, int32_t n);

// Tests max first, then min.
[[nodiscard]] inline int32_t MinMax(int32_t value, int32_t min, int32_t max) {
  return value > max ? max : (value < min ? min : value);
}
[[nodiscard]] inline float MinMax(float value, float min, float max) {
  return value > max ? max : (value < min ? min : value);
}

[[nodiscard]] inline float Percentage(float value, float min, float max) {
  return (value - min) / (max - min);
}
[[nodiscard]] inline float Percentage(int64_t value, int64_t min, int64_t max) {
  return static_cast<float>(value - min) / static_cast<float>(max - min);
}

// Ease out with a slight overshoot: 0 at 0, 1 at 1 (0.8 at 0.5 with the default amplitude).
[[nodiscard]] float Herp(float value, float amplitude = 0.2f);
[[nodiscard]] float Herp(float start, float end, float value, float amplitude = 0.2f);
// Bounce: start at 0, end at 1, swinging in between.
[[nodiscard]] float Berp(float start, float end, float value);

// Adds addvalue to value within [min, max]; what falls outside goes to rest (true), else rest is
// untouched (false).
bool RestClampAdd(float min, float max, float& value, float& rest, float addvalue);

[[nodiscard]] inline int32_t Pow2N(int32_t exponentValue) {
  return static_cast<int32_t>(1u << (static_cast<uint32_t>(exponentValue) & 31u));
}
// 1 for an exponent of 0 or less; 32-bit wrap-around.
[[nodiscard]] int32_t Pow(int32_t baseValue, int32_t exponentValue);

// Piecewise-linear curve through the values at equal spacing, t clamped to 0..1. Fewer than two
// values raise IndexOutOfRange.
[[nodiscard]] float Lerp(const std::vector<float>& array, float t);
[[nodiscard]] inline float LerpWithoutClamp(float from, float to, float t) { return from + (to - from) * t; }
// from + round((to - from) * t), ties to even.
[[nodiscard]] int32_t LerpUnClamped(int32_t from, int32_t to, float t);
// from + (to - from) * t truncated toward zero (the product is a float).
[[nodiscard]] int64_t LerpUnClamped(int64_t from, int64_t to, float t);
[[nodiscard]] int32_t Lerp(int32_t from, int32_t to, float t);
[[nodiscard]] int64_t Lerp(int64_t from, int64_t to, float t);

}  // namespace vexa::MathfHelper
