/*
 * Draws random numbers, with every draw going through the shared source, so calls here advance the
 * same sequence as its other users. The number of draws per call varies: Union and the
 * single-value Exclude toss a coin only when both sides are open, and the list form of Exclude
 * redraws until a value passes.
 */
#include "core/Extensions/RandomExtension.h"

#include <algorithm>

#include "core/VexaLogger.h"
#include "engine/math/Random.h"

namespace vexa::RandomExtension {

namespace {
eng::Random& Source() { return eng::Random::Shared(); }

// Whether some value the integer draw (min, max) can give is missing from `excluded`.
bool AnyAllowed(int32_t min, int32_t max, const std::vector<int32_t>& excluded) {
  // The values the draw gives: min alone, [min, max), or (max, min] for a reversed range.
  const int64_t lo = min == max ? min : (min < max ? min : static_cast<int64_t>(max) + 1);
  // For (5, 2) the bounds are lo = 3 and hi = 5, three values. 64-bit arithmetic keeps the steps
  // by one and the size from overflowing.
  const int64_t hi = min == max ? min : (min < max ? static_cast<int64_t>(max) - 1 : min);
  const int64_t size = hi - lo + 1;
  // Fewer exclusions than values cannot cover the range, so the table below is skipped.
  if (static_cast<int64_t>(excluded.size()) < size) return true;
  std::vector<uint8_t> hit(static_cast<size_t>(size));  // rare: at least as many exclusions as values
  int64_t covered = 0;
  for (int32_t v : excluded) {
    if (v < lo || v > hi) continue;
    uint8_t& slot = hit[static_cast<size_t>(v - lo)];
    // Duplicates count once: {0, 0, 1} against (0, 3) covers 2 of 3 values, so one is still
    // allowed.
    if (!slot) {
      slot = 1;
      ++covered;
    }
  }
  return covered < size;
}
}  // namespace

int32_t Range(int32_t min, int32_t max) { return Source().Range(min, max); }
float Range(float min, float max) { return Source().Range(min, max); }
float Range(eng::Vector2 v) { return Source().Range(v.x, v.y); }

bool Percentage(float percentage) { return Source().Range(0.f, 100.f) < percentage; }
bool Boolean() { return Source().value() > 0.5f; }
int32_t Sign() { return Source().value() > 0.5f ? 1 : -1; }

float Union(float min, float minceil, float maxfloor, float max) {
  const bool low = min <= minceil;
  const bool high = maxfloor <= max;
  if (!low && !high) {
    VexaLogger::LogError("Invalid ranges!");
    return 0.f;
  }
  if (!high) return Source().Range(min, minceil);
  if (!low) return Source().Range(maxfloor, max);
  return Source().Range(0, 100) < 50 ? Source().Range(min, minceil) : Source().Range(maxfloor, max);
}

int32_t Exclude(int32_t min, int32_t max, int32_t excludedNumber) {
  // The two edge cases keep the coin from picking an empty side, where an equal-ended draw would
  // return the excluded number itself or max.
  if (excludedNumber == min) return Source().Range(excludedNumber + 1, max);
  if (excludedNumber + 1 == max) return Source().Range(min, excludedNumber);
  // Assumes excludedNumber lies inside the range. Exclude(0, 10, 2) gives 0 and 1 a chance of 1/4
  // each, but 3 to 9 only 1/14 each.
  return Source().value() > 0.5f ? Source().Range(min, excludedNumber)
                                 : Source().Range(excludedNumber + 1, max);
}

int32_t Exclude(int32_t min, int32_t max, const std::vector<int32_t>& excludedNumbers) {
  if (!AnyAllowed(min, max, excludedNumbers)) return Source().Range(min, max);
  // Ends only because AnyAllowed found a free value; each allowed value stays equally likely.
  while (true) {
    const int32_t value = Source().Range(min, max);
    if (std::find(excludedNumbers.begin(), excludedNumbers.end(), value) == excludedNumbers.end())
      return value;
  }
}

}  // namespace vexa::RandomExtension
