#pragma once
// Bits and flags of an int, cached decimal texts of 0..999, a digit counter, and writers that put
// a number's digits straight into a caller's character buffer without a temporary string.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/Culture.h"

namespace vexa {

// A text that is either an entry of one of the shared number caches (then it is the cached
// string itself, which lives for the whole process) or a string of its own. Cached entries are
// short enough for the small-string buffer, so taking a copy of one allocates nothing.
class CachedString {
 public:
  // A cache entry; it must live for the whole process.
  [[nodiscard]] static CachedString Cached(const std::string& entry) noexcept {
    CachedString s;
    s.cached_ = &entry;
    return s;
  }
  [[nodiscard]] static CachedString Own(std::string text) noexcept {
    CachedString s;
    s.own_ = std::move(text);
    return s;
  }

  // The cache entry this text is, or nullptr for a text of its own.
  [[nodiscard]] const std::string* cached() const noexcept { return cached_; }
  [[nodiscard]] const std::string& str() const& noexcept { return cached_ ? *cached_ : own_; }
  // On a temporary the text is handed out by value, so no reference outlives it.
  [[nodiscard]] std::string str() && { return cached_ ? *cached_ : std::move(own_); }
  [[nodiscard]] std::string_view view() const& noexcept { return str(); }
  std::string_view view() && = delete;

  operator std::string() const& { return str(); }  // NOLINT: implicit by design
  operator std::string() && { return std::move(*this).str(); }

  friend bool operator==(const CachedString& a, std::string_view b) noexcept { return a.str() == b; }

 private:
  CachedString() = default;
  const std::string* cached_ = nullptr;
  std::string own_;
};

namespace IntExtension {

// Bit index is taken & 31.
[[nodiscard]] constexpr int32_t AddBit(int32_t flags, int32_t bitIndex) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(flags) | (1u << (bitIndex & 31)));
}
[[nodiscard]] constexpr int32_t RemoveBit(int32_t flags, int32_t bitIndex) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(flags) & ~(1u << (bitIndex & 31)));
}
[[nodiscard]] constexpr bool HasBit(int32_t flags, int32_t bitIndex) noexcept {
  return (static_cast<uint32_t>(flags) & (1u << (bitIndex & 31))) != 0;
}
[[nodiscard]] constexpr int32_t AddFlag(int32_t flags, int32_t flag) noexcept { return flags | flag; }
[[nodiscard]] constexpr int32_t RemoveFlag(int32_t flags, int32_t flag) noexcept { return flags & ~flag; }
// Any bit of the mask.
[[nodiscard]] constexpr bool HasFlag(int32_t flags, int32_t flag) noexcept { return (flags & flag) != 0; }

// Index of a set bit chosen with the engine's shared random source; -1 when bits is 0. A draw
// r in 0..31 picks the max(r, 1)-th set bit met walking bits 0..31 round and round, so the
// lowest set bit is twice as likely as the others. Main thread only.
[[nodiscard]] int32_t RandomBit(int32_t bits);

// i + incrementValue, wrapped back by (max - defaultValue) while it is max or more: with the
// defaults it counts 0 .. max-1 and wraps to 0. A defaultValue of max or more can never bring
// the value below max: that raises ArgumentOutOfRange instead of looping forever.
[[nodiscard]] int32_t IncrementCeil(int32_t i, int32_t max, int32_t incrementValue = 1,
                                    int32_t defaultValue = 0);

// The cached text of 0..999 (the same string on every call); any other number as a new string
// in the current culture, or in the given one.
[[nodiscard]] CachedString ToStringFast(int32_t number);
[[nodiscard]] CachedString ToStringFast(int32_t number, const eng::Culture& format);
// The memoised composite format of StringExtension::Format (main thread only).
[[nodiscard]] const std::string& ToStringFast(int32_t n, std::string_view format);

// No validation: every UTF-16 unit counts as a digit by its code minus '0', and the result wraps
// on overflow ("4a" gives 89). An empty text gives 0; a leading '-' negates.
[[nodiscard]] int32_t ToInt32(std::string_view value);
[[nodiscard]] int32_t ToInt32Impl(std::string_view value, int32_t startIndex = 0);

// Characters of the decimal text, the '-' of a negative number included (11 for the smallest
// int). Comparisons only, no division loop.
[[nodiscard]] constexpr int32_t GetLengthPositive(uint32_t i) noexcept {
  if (i >= 100000000u) return i / 100000000u > 9 ? 10 : 9;
  int32_t base = 1;
  uint32_t v = i;
  if (i >= 10000u) {
    base = 5;
    v = i / 10000u;
  }
  if (v < 100u) return base + (v > 9 ? 1 : 0);
  return base + 2 + (v / 100u > 9 ? 1 : 0);
}
// Digits of a non-negative number (1 for 0). A negative argument is outside its range.
[[nodiscard]] constexpr int32_t GetLengthPositive(int32_t i) noexcept {
  return i < 0 ? 1 : GetLengthPositive(static_cast<uint32_t>(i));
}
[[nodiscard]] constexpr int32_t GetLength(int32_t i) noexcept {
  return i < 0 ? 1 + GetLengthPositive(0u - static_cast<uint32_t>(i))
               : GetLengthPositive(static_cast<uint32_t>(i));
}

// Writes the decimal text of number into table from index and returns the index just past it.
// A table too short for the text (or a negative index) raises IndexOutOfRange before anything
// is written.
int32_t Fill(int32_t number, std::span<char> table, int32_t index = 0);
// The same for a non-negative number, without the sign test.
int32_t FillPositive(int32_t number, std::span<char> table, int32_t index = 0);

[[nodiscard]] std::vector<int32_t> ToIntArray(const std::vector<uint16_t>& array);

namespace detail {
// Writes the digits of magnitude ending just before `end` (no checks).
inline void WriteDigitsBackwards(uint32_t magnitude, char* end, int32_t count) noexcept {
  for (int32_t k = count; k >= 1; --k) {
    *--end = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  }
}
void CheckRange(std::span<char> table, int32_t index, int32_t count);
}  // namespace detail

}  // namespace IntExtension
}  // namespace vexa
