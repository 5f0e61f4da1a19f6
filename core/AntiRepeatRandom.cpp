/*
 * Runs a Fisher-Yates shuffle one step per draw. The values before index are this round's draws,
 * and those from index on are still available.
 */
#include "core/AntiRepeatRandom.h"

#include "core/Extensions/ArrayExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace vexa {

AntiRepeatRandom::AntiRepeatRandom(int32_t seed, int32_t offset) {
  if (seed < 0) throw eng::Overflow();
  values.resize(static_cast<size_t>(seed));
  for (int32_t i = 0; i < seed; ++i) values[static_cast<size_t>(i)] = offset + i;
}

int32_t AntiRepeatRandom::Next() {
  const auto n = static_cast<int32_t>(values.size());
  if (n == 0) throw eng::IndexOutOfRange();
  const int32_t j = eng::Random::Shared().Range(index, n);
  const int32_t result = values[static_cast<size_t>(j)];
  ArrayUtilityVexa::Swap(values, j, index);
  // Only the position is reset; the next round shuffles on from the order this one left.
  if (++index == n) index = 0;
  return result;
}

}  // namespace vexa
