/*
 * Turns numbers into display text by handing a pattern or a format specifier to the engine's text
 * formatter, with the overload chosen by argument type. The coin functions test for zero first and
 * pass everything else to the grouped form, while text overloads only copy their view into a new
 * string.
 */
#include "core/Extensions/FormatExtension.h"

#include "engine/text/Format.h"

namespace vexa::FormatExtension {

std::string ToFormattedString(int32_t value) { return eng::text::Format("{0:###,###}", value); }
std::string ToFormattedString(float value) { return eng::text::Format("{0:###,###}", value); }
std::string ToFormattedString(std::string_view value) { return std::string(value); }

std::string ToCoinFormattedString(int32_t value) {
  return value == 0 ? std::string("0") : ToFormattedString(value);
}
// Negative zero compares equal to 0, so it takes the "0" branch too.
std::string ToCoinFormattedString(float value) {
  return value == 0 ? std::string("0") : ToFormattedString(value);
}
std::string ToCoinFormattedString(std::string_view value) { return std::string(value); }

std::string ToCurrencyFormattedString(int32_t value) { return eng::text::Format("{0:C2}", value); }
std::string ToCurrencyFormattedString(float value) { return eng::text::Format("{0:C2}", value); }
std::string ToCurrencyFormattedString(std::string_view value) { return std::string(value); }

// A negative dec is clamped to 0 before it joins the specifier: dec 3 builds "D3", so 7 gives
// "007".
std::string ToFixedDecimal(int32_t value, int32_t dec) {
  return eng::text::ToString(value, "D" + std::to_string(dec < 0 ? 0 : dec));
}
std::string ToFixedDecimal(float value, int32_t dec) {
  return eng::text::ToString(value, "F" + std::to_string(dec < 0 ? 0 : dec));
}
std::string ToFixedDecimal(std::string_view value, int32_t /*dec*/) { return std::string(value); }

}  // namespace vexa::FormatExtension
