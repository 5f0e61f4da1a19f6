#pragma once
// A shuffle bag over offset, offset + 1, ..., offset + n - 1: within each round of n draws
// every value comes exactly once (the last of one round may be the first of the next).
#include <cstdint>
#include <vector>

namespace vexa {

class AntiRepeatRandom {
 public:
  // `seed` is the count of values, not a generator seed; a negative one is an overflow error.
  explicit AntiRepeatRandom(int32_t seed, int32_t offset = 0);

  // One step of an incremental shuffle over the values not yet drawn this round. An empty bag
  // is an index-out-of-range error.
  int32_t Next();

 private:
  std::vector<int32_t> values;
  int32_t index = 0;  // values drawn in the current round
};

}  // namespace vexa
