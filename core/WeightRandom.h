#pragma once
// A weighted picker over indices: index i is drawn with chance weights[i] / sum among the
// candidates that the caller's `skip` rule lets through given the previous pick.
#include <cstdint>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace vexa {

class WeightRandom {
 public:
  // Index i occurs weights[i] times in the draw table (a weight of 0 or less adds nothing).
  explicit WeightRandom(const std::vector<int32_t>& weights);

  // Draws until skip(candidate, previous pick) is false; with one table entry the draw and
  // `skip` are left out. `skip` is taken as a function of its two arguments: once it has
  // rejected every index that can be drawn the draws stop and the last candidate is the pick.
  // No entries at all is an index-out-of-range error.
  template <typename Skip>
  int32_t Next(Skip&& skip) {
    const auto count = static_cast<int32_t>(values.size());
    if (count == 0) throw eng::IndexOutOfRange();
    if (count > 1) {
      ++round;
      int32_t rejectedCount = 0;
      eng::Random& random = eng::Random::Shared();
      while (true) {
        index = random.Range(0, count);
        const int32_t candidate = values[static_cast<size_t>(index)];
        if (!skip(candidate, last)) break;
        uint32_t& mark = rejectedInRound[static_cast<size_t>(candidate)];
        if (mark != round) {
          mark = round;
          if (++rejectedCount == distinctCount) break;
        }
      }
    }
    last = values[static_cast<size_t>(index)];
    return last;
  }

 private:
  std::vector<int32_t> values;  // the expanded table, in ascending order of index
  int32_t index = 0;            // position in `values` of the current pick
  int32_t last = -1;            // the previous pick; -1 before the first
  // Which indices `skip` rejected during the current Next (marked with its round number).
  std::vector<uint32_t> rejectedInRound;
  uint32_t round = 0;
  int32_t distinctCount = 0;  // indices with a positive weight
};

}  // namespace vexa
