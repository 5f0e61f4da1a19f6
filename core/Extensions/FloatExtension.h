#pragma once
// Float text without garbage: cached fraction texts ".0" to ".999", a conversion built on the
// two caches, and writers that put a float or double with up to three (or a chosen number of)
// decimals straight into a caller's character buffer.
#include <cstdint>
#include <span>
#include <string>

#include "core/Extensions/IntExtension.h"

namespace vexa::FloatExtension {

// ".0" ... ".999" (no leading zeros) from the cache, the same string on every call; any other
// number as "." followed by its text (a new string).
[[nodiscard]] CachedString ToDecimalStringFast(int32_t number);

// Sign, whole part and the fraction truncated (not rounded) to the places that precision stands
// for (a power of ten: 10 one place, 100 two, 1000 three), zero-padded: 2.5 gives "2.50",
// 1.0625 gives "1.06", -0.5 gives "-0.50". Whole parts beyond an int are outside its range.
[[nodiscard]] std::string ToStringFast(float number, double precision = 100.0);

// Write the number with up to three decimals from index and return the index just past it. The
// thousandths are rounded to even, trailing zeros and a bare point are left out (1.5, 1.05, 2),
// and a fraction that rounds up to a whole unit carries into the whole part (1.9996 writes 2).
// A whole part beyond an int writes the smallest int, as the int conversion gives. A table too
// short raises IndexOutOfRange before anything is written.
int32_t Fill(float number, std::span<char> table, int32_t index = 0);  // in single precision
int32_t Fill(double number, std::span<char> table, int32_t index = 0);
// Up to `precision` decimals (0 or less: the whole part only, truncated). More than 9 places do
// not fit the int the fraction is counted in: ArgumentOutOfRange.
int32_t Fill(double number, std::span<char> table, int32_t index, int32_t precision);

}  // namespace vexa::FloatExtension
