/*
 * Picks a random set bit by walking round the 64 positions until a drawn number of set bits has
 * been counted.
 */
#include "core/Extensions/LongExtension.h"

#include "engine/math/Random.h"

namespace vexa::LongExtension {

int32_t RandomBit(int64_t bits) {
  if (bits == 0) return -1;
  const int32_t r = eng::Random::Shared().Range(0, 64);
  const int32_t target = r > 1 ? r : 1;
  const auto u = static_cast<uint64_t>(bits);
  int32_t count = 0;
  // Wraps after 63: 0b101 with target 3 counts bits 0, 2, 0 and returns 0.
  for (int32_t position = 0;; position = (position + 1) & 63) {
    if ((u & (uint64_t{1} << position)) != 0 && ++count == target) return position;
  }
}

}  // namespace vexa::LongExtension
