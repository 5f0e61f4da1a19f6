/*
 * Converts ints to and from decimal text and picks or steps numbers. The writers share one scheme:
 * count the digits, check that the buffer has room, then write from the last digit back. The cache
 * of small texts is itself built with FillPositive, and ToStringFast serves from it before turning
 * to the engine's formatter.
 */
#include "core/Extensions/IntExtension.h"

#include <array>

#include "core/Extensions/StringExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"
#include "engine/text/Utf.h"

namespace vexa::IntExtension {

namespace {

// Entry i holds the text of i; built once, read-only afterwards.
const std::array<std::string, 1000>& IntCache() {
  // The table is filled on the first call, and the language makes that initialisation happen once
  // even with several threads. Three chars suffice because the longest entry is "999".
  static const std::array<std::string, 1000> cache = [] {
    std::array<std::string, 1000> c;
    char digits[3];
    for (int32_t i = 0; i < 1000; ++i) c[static_cast<size_t>(i)].assign(digits, FillPositive(i, digits));
    return c;
  }();
  return cache;
}

}  // namespace

namespace detail {
void CheckRange(std::span<char> table, int32_t index, int32_t count) {
  // The sum is taken in 64 bits, so an index near the int maximum cannot wrap round and pass the
  // test.
  if (index < 0 || static_cast<int64_t>(index) + count > static_cast<int64_t>(table.size())) {
    throw eng::IndexOutOfRange();
  }
}
}  // namespace detail

int32_t RandomBit(int32_t bits) {
  if (bits == 0) return -1;
  const int32_t r = eng::Random::Shared().Range(0, 32);
  const int32_t target = r > 1 ? r : 1;
  const auto u = static_cast<uint32_t>(bits);
  int32_t count = 0;
  // The walk ends because bits has at least one set bit here. With bits 5 and target 3 it counts
  // positions 0 and 2, wraps, and returns 0.
  for (int32_t position = 0;; position = (position + 1) & 31) {
    if ((u & (1u << position)) != 0 && ++count == target) return position;
  }
}

int32_t IncrementCeil(int32_t i, int32_t max, int32_t incrementValue, int32_t defaultValue) {
  int32_t v = i + incrementValue;
  // The test must precede the loop, where each pass has to lower v. With i 9, max 10, step 3 and
  // default 0, v goes from 12 to 2.
  if (v >= max && defaultValue >= max) {
    throw eng::ArgumentOutOfRange("defaultValue", "defaultValue must be below max.");
  }
  while (v >= max) v += defaultValue - max;
  return v;
}

CachedString ToStringFast(int32_t number) { return ToStringFast(number, eng::Culture::Current()); }

CachedString ToStringFast(int32_t number, const eng::Culture& format) {
  if (number >= 0 && number < 1000) return CachedString::Cached(IntCache()[static_cast<size_t>(number)]);
  return CachedString::Own(eng::text::ToString(number, "", format));
}

const std::string& ToStringFast(int32_t n, std::string_view format) {
  return StringExtension::Format(format, n);
}

int32_t ToInt32(std::string_view value) {
  if (value.empty()) return 0;
  // Negating as unsigned keeps "-2147483648" well defined: its digits wrap to the smallest int,
  // which negates to itself.
  if (value.front() == '-') return static_cast<int32_t>(0u - static_cast<uint32_t>(ToInt32Impl(value, 1)));
  return ToInt32Impl(value, 0);
}

int32_t ToInt32Impl(std::string_view value, int32_t startIndex) {
  uint32_t result = 0;
  int32_t index = 0;
  eng::text::ForEachUtf16Unit(value, [&](char16_t c) {
    if (index++ < startIndex) return;
    result = result * 10u + static_cast<uint32_t>(static_cast<int32_t>(c) - '0');
  });
  return static_cast<int32_t>(result);
}

int32_t Fill(int32_t number, std::span<char> table, int32_t index) {
  const bool negative = number < 0;
  // The smallest int has no positive int counterpart, so its magnitude 2147483648 is held
  // unsigned.
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  const int32_t digits = GetLengthPositive(magnitude);
  detail::CheckRange(table, index, digits + (negative ? 1 : 0));
  if (negative) table[static_cast<size_t>(index++)] = '-';
  detail::WriteDigitsBackwards(magnitude, table.data() + index + digits, digits);
  return index + digits;
}

int32_t FillPositive(int32_t number, std::span<char> table, int32_t index) {
  const int32_t digits = GetLengthPositive(number);
  detail::CheckRange(table, index, digits);
  detail::WriteDigitsBackwards(static_cast<uint32_t>(number), table.data() + index + digits, digits);
  return index + digits;
}

std::vector<int32_t> ToIntArray(const std::vector<uint16_t>& array) {
  return std::vector<int32_t>(array.begin(), array.end());
}

}  // namespace vexa::IntExtension
