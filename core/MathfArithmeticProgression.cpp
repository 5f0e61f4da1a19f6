#include "core/MathfArithmeticProgression.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"

namespace vexa::MathfArithmeticProgression {

float Sum(float a1, float an, int32_t n) { return (a1 + an) * static_cast<float>(n) * 0.5f; }

int32_t ApproximateNFromSum(float a1, float an, float sum, int32_t startN) {
  if (!(sum > 0.f)) return startN - 1;
  const float half = (a1 + an) * 0.5f;
  if (std::isnan(half)) throw eng::ArgumentError("No term count reaches the sum.", "sum");
  // The partial sum only grows with the count, so the first count that reaches the sum can be
  // searched for instead of counted up to.
  const auto reaches = [&](int32_t n) { return !(half * static_cast<float>(n) < sum); };
  if (reaches(startN)) return startN - 1;
  constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
  if (!reaches(kLast)) throw eng::ArgumentError("No term count reaches the sum.", "sum");
  int32_t lo = startN;  // does not reach
  int32_t hi = kLast;   // reaches
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (reaches(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi - 1;
}

float CalculateRate(int32_t n, float a1, float sum) {
  const int32_t pairs = static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(n - 1));
  return 2.f * sum / static_cast<float>(pairs) - 2.f * a1 / static_cast<float>(n - 1);
}

}  // namespace vexa::MathfArithmeticProgression
