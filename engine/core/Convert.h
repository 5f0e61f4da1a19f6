#pragma once
// The one float-to-integer conversion of the project. It gives what the original runtime
// gives on x86: truncation toward zero, and the smallest value for NaN and out-of-range input
// (a bare C++ cast is undefined there).
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

[[nodiscard]] constexpr int32_t DoubleToInt(double v) noexcept {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
[[nodiscard]] constexpr int32_t FloatToInt(float v) noexcept { return DoubleToInt(static_cast<double>(v)); }

[[nodiscard]] constexpr int64_t DoubleToLong(double v) noexcept {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}
[[nodiscard]] constexpr int64_t FloatToLong(float v) noexcept { return DoubleToLong(static_cast<double>(v)); }

}  // namespace eng
