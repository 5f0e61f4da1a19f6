/*
 * Expands weights into the draw table: {2, 0, 1} gives values {0, 0, 2} and distinctCount 2.
 */
#include "core/WeightRandom.h"

namespace vexa {

WeightRandom::WeightRandom(const std::vector<int32_t>& weights) : rejectedInRound(weights.size(), 0) {
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    ++distinctCount;
    values.insert(values.end(), static_cast<size_t>(weights[i]), static_cast<int32_t>(i));
  }
}

}  // namespace vexa
