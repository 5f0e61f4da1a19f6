#pragma once
// Sum, term count and common difference of an arithmetic progression, in single precision.
#include <cstdint>

namespace vexa::MathfArithmeticProgression {

// (a1 + an) * n * 0.5.
[[nodiscard]] float Sum(float a1, float an, int32_t n);

// For a positive sum: the count before the first startN at or above startN whose partial sum
// (a1 + an) * 0.5 * startN is no longer below sum; startN - 1 for a sum of 0 or less. When no
// count within the int range reaches a positive sum (a1 + an of 0 or less or NaN, an infinite
// sum, too many terms) it raises ArgumentError for "sum" instead of counting forever.
[[nodiscard]] int32_t ApproximateNFromSum(float a1, float an, float sum, int32_t startN = 2);

// The common difference 2 * sum / (n * (n - 1)) - 2 * a1 / (n - 1); n * (n - 1) is an int.
[[nodiscard]] float CalculateRate(int32_t n, float a1, float sum);

}  // namespace vexa::MathfArithmeticProgression
