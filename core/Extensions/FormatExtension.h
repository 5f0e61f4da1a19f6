#pragma once
// Grouped-thousands, coin, currency and fixed-decimal texts through the composite formatter in
// the current culture. Text overloads hand their text back unchanged: the number patterns do not
// apply to text.
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa::FormatExtension {

// "{0:###,###}": digits grouped by threes, no leading zeros (0 gives ""), a float rounded to a
// whole number.
[[nodiscard]] std::string ToFormattedString(int32_t value);
[[nodiscard]] std::string ToFormattedString(float value);
[[nodiscard]] std::string ToFormattedString(std::string_view value);

// As ToFormattedString, except that 0 is "0".
[[nodiscard]] std::string ToCoinFormattedString(int32_t value);
[[nodiscard]] std::string ToCoinFormattedString(float value);
[[nodiscard]] std::string ToCoinFormattedString(std::string_view value);

// "{0:C2}": the culture's currency form with two decimals.
[[nodiscard]] std::string ToCurrencyFormattedString(int32_t value);
[[nodiscard]] std::string ToCurrencyFormattedString(float value);
[[nodiscard]] std::string ToCurrencyFormattedString(std::string_view value);

// The value with `dec` places: an int zero-padded to dec digits (D), a float with dec decimals
// (F); a text unchanged.
[[nodiscard]] std::string ToFixedDecimal(int32_t value, int32_t dec);
[[nodiscard]] std::string ToFixedDecimal(float value, int32_t dec);
[[nodiscard]] std::string ToFixedDecimal(std::string_view value, int32_t dec);

}  // namespace vexa::FormatExtension
