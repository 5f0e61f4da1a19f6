#include "core/Extensions/FloatExtension.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"

namespace vexa::FloatExtension {

namespace {

constexpr int32_t kSmallestInt = std::numeric_limits<int32_t>::min();

// Entry i holds "." and the text of i; built once, read-only afterwards.
const std::array<std::string, 1000>& DecimalCache() {
  static const std::array<std::string, 1000> cache = [] {
    std::array<std::string, 1000> c;
    for (int32_t i = 0; i < 1000; ++i) c[static_cast<size_t>(i)] = "." + IntExtension::ToStringFast(i).str();
    return c;
  }();
  return cache;
}

int32_t ToInt(float v) { return eng::FloatToInt(v); }
int32_t ToInt(double v) { return eng::DoubleToInt(v); }

// The shared writer: whole part, then up to `places` fraction digits of the fraction scaled by
// `multiplier` and rounded to even, computed in T.
template <typename T>
int32_t FillScaled(T number, std::span<char> table, int32_t index, int32_t multiplier, int32_t places) {
  const bool negative = number < 0;
  if (negative) number = -number;
  int32_t whole = ToInt(number);
  if (whole == kSmallestInt) return IntExtension::Fill(kSmallestInt, table, index);

  int32_t fraction = 0;
  if (places > 0) {
    fraction = ToInt(std::nearbyint((number - static_cast<T>(whole)) * static_cast<T>(multiplier)));
    if (fraction >= multiplier) {
      fraction = 0;
      if (whole != std::numeric_limits<int32_t>::max()) ++whole;
    }
  }

  std::array<char, 9> digits{};
  int32_t written = 0;  // digits from the tenths up to the last non-zero one
  for (int32_t k = places - 1, f = fraction; k >= 0; --k, f /= 10) {
    digits[static_cast<size_t>(k)] = static_cast<char>('0' + f % 10);
    if (written == 0 && f % 10 != 0) written = k + 1;
  }

  const int32_t wholeLength = IntExtension::GetLengthPositive(whole);
  IntExtension::detail::CheckRange(table, index,
                                   (negative ? 1 : 0) + wholeLength + (written > 0 ? 1 + written : 0));
  if (negative) table[static_cast<size_t>(index++)] = '-';
  const int32_t p = IntExtension::FillPositive(whole, table, index);
  if (written == 0) return p;
  table[static_cast<size_t>(p)] = '.';
  for (int32_t k = 0; k < written; ++k)
    table[static_cast<size_t>(p + 1 + k)] = digits[static_cast<size_t>(k)];
  return p + 1 + written;
}

// The fraction of |number| truncated to `places` decimals (precision = 10^places). A float
// widened to double sits just below the decimal the player reads for most texts (2.3f is
// 2.2999999523...), so the digits are taken from the float's shortest round-trip text, which is
// exact for binary fractions (1.0625 stays 1.0625). Precisions that are no power of ten and
// places beyond an int keep the plain scaled floor.
int32_t TruncatedFraction(float number, double a, double floorA, double precision, int32_t places) {
  double power = 1.0;
  for (int32_t k = 0; k < places; ++k) power *= 10.0;
  if (!std::isfinite(number) || places < 1 || places > 9 || power != precision)
    return eng::DoubleToInt(std::floor((a - floorA) * precision));
  std::array<char, 128> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), std::fabs(number), std::chars_format::fixed);
  if (error != std::errc()) return eng::DoubleToInt(std::floor((a - floorA) * precision));
  const std::string_view digits(text.data(), static_cast<size_t>(end - text.data()));
  const size_t point = digits.find('.');
  int32_t f = 0;
  for (int32_t k = 0; k < places; ++k) {
    const size_t at = point == std::string_view::npos ? digits.size() : point + 1 + static_cast<size_t>(k);
    f = f * 10 + (at < digits.size() ? digits[at] - '0' : 0);
  }
  return f;
}

}  // namespace

CachedString ToDecimalStringFast(int32_t number) {
  if (number >= 0 && number < 1000) return CachedString::Cached(DecimalCache()[static_cast<size_t>(number)]);
  return CachedString::Own("." + IntExtension::ToStringFast(number).str());
}

std::string ToStringFast(float number, double precision) {
  const double a = std::fabs(static_cast<double>(number));
  const double floorA = std::floor(a);
  const CachedString wholeText = IntExtension::ToStringFast(eng::DoubleToInt(floorA));

  int32_t places = 0;
  for (double p = precision; p >= 10.0 && places < 17; p /= 10.0) ++places;
  const int32_t f = TruncatedFraction(number, a, floorA, precision, places);

  std::string result;
  if (number < 0) result += '-';
  result += wholeText.view();
  const CachedString fractionText = ToDecimalStringFast(f);
  const int32_t padding = places - (static_cast<int32_t>(fractionText.view().size()) - 1);
  if (padding <= 0) {
    result += fractionText.view();
  } else {
    result += '.';
    result.append(static_cast<size_t>(padding), '0');
    result += fractionText.view().substr(1);
  }
  return result;
}

int32_t Fill(float number, std::span<char> table, int32_t index) {
  return FillScaled(number, table, index, 1000, 3);
}

int32_t Fill(double number, std::span<char> table, int32_t index) {
  return FillScaled(number, table, index, 1000, 3);
}

int32_t Fill(double number, std::span<char> table, int32_t index, int32_t precision) {
  if (precision > 9) throw eng::ArgumentOutOfRange("precision", "At most 9 decimals can be written.");
  int32_t multiplier = 1;
  for (int32_t k = 0; k < precision; ++k) multiplier *= 10;
  return FillScaled(number, table, index, multiplier, precision > 0 ? precision : 0);
}

}  // namespace vexa::FloatExtension
