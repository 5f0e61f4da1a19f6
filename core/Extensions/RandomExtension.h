#pragma once
// Draws beyond the engine's plain ranges, all from its shared random source: a percentage
// chance, a fair boolean and sign, a draw from the union of two ranges, and integer draws that
// avoid one excluded value or a list of them.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace vexa::RandomExtension {

// Integer draw: min up to max - 1 (min when they are equal).
[[nodiscard]] int32_t Range(int32_t min, int32_t max);
// Float draw: both ends included.
[[nodiscard]] float Range(float min, float max);
[[nodiscard]] float Range(eng::Vector2 v);

// A float draw over [0, 100] below `percentage`: 0 never succeeds.
[[nodiscard]] bool Percentage(float percentage);
[[nodiscard]] bool Boolean();
// 1 or -1.
[[nodiscard]] int32_t Sign();

// A draw from [min, minceil] united with [maxfloor, max]: each valid range is taken with
// chance 1/2 whatever its length. Neither valid: logs "Invalid ranges!" and gives 0.
[[nodiscard]] float Union(float min, float minceil, float maxfloor, float max);

// A draw from [min, max) without `excludedNumber`, picking a side of it first (so values on
// the shorter side come up more often).
[[nodiscard]] int32_t Exclude(int32_t min, int32_t max, int32_t excludedNumber);
// Integer draws repeated until one is not in `excludedNumbers`. When every value the draw can
// give is excluded the repetition could never end: one draw is made and returned as it is.
[[nodiscard]] int32_t Exclude(int32_t min, int32_t max, const std::vector<int32_t>& excludedNumbers);

}  // namespace vexa::RandomExtension
