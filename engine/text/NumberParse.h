#pragma once
// Number parsing with a culture's signs and separators (the counterpart of Format.h).
// Integers: [white][sign]digits[white] ("Integer"); with AllowThousands group separators may sit
// between digits; with AllowHexSpecifier the digits are hexadecimal and there is no sign.
// Floating values: the same plus a decimal separator and an exponent ("Float | AllowThousands"
// by default), or the culture's NaN / infinity symbols (case-insensitive, invariant ones too).
// Digits convert with correct rounding. Parse* raise FormatError for malformed text and Overflow
// for a value beyond the type's range (a floating value too small to represent reads as zero);
// TryParse* return false in both cases.
#include <cstdint>
#include <string_view>

#include "engine/text/Culture.h"

namespace eng::text {

enum class NumberStyles : int32_t {
  None = 0,
  AllowLeadingWhite = 1,
  AllowTrailingWhite = 2,
  AllowLeadingSign = 4,
  AllowDecimalPoint = 32,
  AllowThousands = 64,
  AllowExponent = 128,
  AllowHexSpecifier = 512,
  Integer = 7,
  HexNumber = 515,
  Number = 111,
  Float = 167,
  FloatAndThousands = 231,
};

[[nodiscard]] constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) noexcept {
  return static_cast<NumberStyles>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
[[nodiscard]] constexpr bool HasStyle(NumberStyles s, NumberStyles flag) noexcept {
  return (static_cast<int32_t>(s) & static_cast<int32_t>(flag)) != 0;
}

[[nodiscard]] bool TryParseInt32(std::string_view text, int32_t& result,
                                 NumberStyles styles = NumberStyles::Integer,
                                 const Culture& culture = Culture::Current());
[[nodiscard]] bool TryParseInt64(std::string_view text, int64_t& result,
                                 NumberStyles styles = NumberStyles::Integer,
                                 const Culture& culture = Culture::Current());
[[nodiscard]] bool TryParseDouble(std::string_view text, double& result,
                                  NumberStyles styles = NumberStyles::FloatAndThousands,
                                  const Culture& culture = Culture::Current());
[[nodiscard]] bool TryParseFloat(std::string_view text, float& result,
                                 NumberStyles styles = NumberStyles::FloatAndThousands,
                                 const Culture& culture = Culture::Current());

[[nodiscard]] int32_t ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                 const Culture& culture = Culture::Current());
[[nodiscard]] int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                 const Culture& culture = Culture::Current());
[[nodiscard]] double ParseDouble(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                                 const Culture& culture = Culture::Current());
[[nodiscard]] float ParseFloat(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                               const Culture& culture = Culture::Current());

}  // namespace eng::text
