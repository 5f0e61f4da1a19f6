/*
 * Free functions without state, built on the engine's rounding, clamping and trigonometry. The
 * longer forms reuse the short ones: the ranged Herp scales the unit curve, and the clamped
 * integer Lerps limit t and pass on to LerpUnClamped.
 */
#include "core/MathfHelper.h"

#include <cmath>

#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

namespace vexa::MathfHelper {

namespace {
// A precision of 0 or less gives 1, so callers then round to whole numbers.
float PowerOfTen(int32_t precision) {
  float m = 1.f;
  for (int32_t i = 0; i < precision; ++i) m *= 10.f;
  return m;
}
}  // namespace

int64_t Max(const std::vector<int64_t>& values) {
  if (values.empty()) return 0;
  int64_t best = values[0];
  for (int64_t v : values) {
    if (v > best) best = v;
  }
  return best;
}

float RoundToPrecision(float a, int32_t precision) {
  const float m = PowerOfTen(precision);
  return eng::Mathf::Round(a * m) / m;
}

bool ApproximatelyScale(float a, float b, int32_t precision) {
  return eng::Mathf::Approximately(RoundToPrecision(a, precision), RoundToPrecision(b, precision));
}

int32_t Modulo(int32_t k, int32_t n) {
  // For -7 mod 5 the quotient truncates to -1, r is -2, and adding n gives 3.
  const int32_t r = k - n * eng::Div(k, n);
  return r < 0 ? r + n : r;
}

float Herp(float value, float amplitude) {
  const float v = eng::Mathf::Clamp01(value);
  // The amplitude term is zero at both ends; at 0.2 the curve peaks near 1.008 around v = 0.917.
  return v * (2.f - v) + amplitude * v * (1.f - v);
}

float Herp(float start, float end, float value, float amplitude) {
  return start + (end - start) * Herp(value, amplitude);
}

float Berp(float start, float end, float value) {
  const float v = eng::Mathf::Clamp01(value);
  const float k =
      (v + eng::Mathf::Sin(eng::Mathf::PI * v * (0.2f + 2.5f * v * v * v)) * eng::Mathf::Pow(1.f - v, 2.2f)) *
      (1.f + 1.1f * (1.f - v));
  return start + (end - start) * k;
}

// rest is a distance without sign: 8 + 5 with max 10 and 2 - 5 with min 0 both leave 3.
bool RestClampAdd(float min, float max, float& value, float& rest, float addvalue) {
  const float v = value + addvalue;
  if (v > max) {
    rest = v - max;
    value = max;
    return true;
  }
  if (v < min) {
    rest = min - v;
    value = min;
    return true;
  }
  value = v;
  return false;
}

int32_t Pow(int32_t baseValue, int32_t exponentValue) {
  uint32_t result = 1u;
  // Unsigned arithmetic, because signed overflow is undefined.
  for (int32_t i = 0; i < exponentValue; ++i) result *= static_cast<uint32_t>(baseValue);
  return static_cast<int32_t>(result);
}

float Lerp(const std::vector<float>& array, float t) {
  const int32_t n = static_cast<int32_t>(array.size());
  if (n < 2) throw eng::IndexOutOfRange("Index was outside the bounds of the array.");
  t = eng::Mathf::Clamp01(t);
  const float scaled = t * static_cast<float>(n - 1);
  // The cap at n - 2 keeps t = 1 on the last segment instead of reading past the end. {0, 10, 40}
  // at 0.75: scaled is 1.5, i is 1, the result 25.
  const int32_t i = eng::Mathf::Min(eng::Mathf::FloorToInt(scaled), n - 2);
  return array[static_cast<size_t>(i)] +
         (scaled - static_cast<float>(i)) *
             (array[static_cast<size_t>(i) + 1] - array[static_cast<size_t>(i)]);
}

int32_t LerpUnClamped(int32_t from, int32_t to, float t) {
  return from + eng::Mathf::RoundToInt(static_cast<float>(to - from) * t);
}

int64_t LerpUnClamped(int64_t from, int64_t to, float t) {
  // Only the offset passes through float, so from stays exact; a large difference loses its low
  // digits.
  return from + eng::FloatToLong(static_cast<float>(to - from) * t);
}

int32_t Lerp(int32_t from, int32_t to, float t) { return LerpUnClamped(from, to, eng::Mathf::Clamp01(t)); }

int64_t Lerp(int64_t from, int64_t to, float t) { return LerpUnClamped(from, to, eng::Mathf::Clamp01(t)); }

}  // namespace vexa::MathfHelper
