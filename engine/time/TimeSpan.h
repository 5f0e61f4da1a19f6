#pragma once
// A signed duration in ticks of 100 ns.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace eng {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 600'000'000;
  static constexpr int64_t TicksPerHour = 36'000'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;

  static const TimeSpan Zero;
  static const TimeSpan MinValue;
  static const TimeSpan MaxValue;

  constexpr TimeSpan() noexcept = default;
  constexpr explicit TimeSpan(int64_t ticks) noexcept : ticks_(ticks) {}
  // Components may be out of their usual range (90 minutes is fine) and negative; a total beyond
  // the tick range raises ArgumentOutOfRange.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  // Rounded to the nearest tick (ties away from zero). NaN raises ArgumentError, a value beyond
  // the tick range raises Overflow.
  [[nodiscard]] static TimeSpan FromDays(double value);
  [[nodiscard]] static TimeSpan FromHours(double value);
  [[nodiscard]] static TimeSpan FromMinutes(double value);
  [[nodiscard]] static TimeSpan FromSeconds(double value);
  [[nodiscard]] static TimeSpan FromMilliseconds(double value);
  [[nodiscard]] static constexpr TimeSpan FromTicks(int64_t ticks) noexcept { return TimeSpan(ticks); }

  [[nodiscard]] constexpr int64_t Ticks() const noexcept { return ticks_; }
  // Components: whole days, then hours 0..23, minutes and seconds 0..59, milliseconds 0..999;
  // all carry the sign of the span.
  [[nodiscard]] constexpr int Days() const noexcept { return static_cast<int>(ticks_ / TicksPerDay); }
  [[nodiscard]] constexpr int Hours() const noexcept { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  [[nodiscard]] constexpr int Minutes() const noexcept {
    return static_cast<int>(ticks_ / TicksPerMinute % 60);
  }
  [[nodiscard]] constexpr int Seconds() const noexcept {
    return static_cast<int>(ticks_ / TicksPerSecond % 60);
  }
  [[nodiscard]] constexpr int Milliseconds() const noexcept {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }
  // The whole span in a unit, with its fraction.
  [[nodiscard]] constexpr double TotalDays() const noexcept {
    return static_cast<double>(ticks_) / TicksPerDay;
  }
  [[nodiscard]] constexpr double TotalHours() const noexcept {
    return static_cast<double>(ticks_) / TicksPerHour;
  }
  [[nodiscard]] constexpr double TotalMinutes() const noexcept {
    return static_cast<double>(ticks_) / TicksPerMinute;
  }
  [[nodiscard]] constexpr double TotalSeconds() const noexcept {
    return static_cast<double>(ticks_) / TicksPerSecond;
  }
  [[nodiscard]] constexpr double TotalMilliseconds() const noexcept {
    return static_cast<double>(ticks_) / TicksPerMillisecond;
  }

  // Arithmetic beyond the tick range raises Overflow.
  [[nodiscard]] TimeSpan Add(TimeSpan other) const;
  [[nodiscard]] TimeSpan Subtract(TimeSpan other) const;
  [[nodiscard]] TimeSpan Negate() const;
  [[nodiscard]] TimeSpan Duration() const;  // absolute value
  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
  TimeSpan operator-() const { return Negate(); }
  TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
  TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
  friend constexpr bool operator==(TimeSpan, TimeSpan) noexcept = default;
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) noexcept = default;

  // "c" text: [-][d.]hh:mm:ss[.fffffff].
  [[nodiscard]] std::string ToString() const;
  // Standard formats: "c"/"t"/"T" (as above), "g" ([-][d:]h:mm:ss[.FFFFFFF]), "G"
  // ([-]d:hh:mm:ss.fffffff), with the culture's decimal separator for g and G. Custom formats:
  // d..dddddddd, h/hh, m/mm, s/ss, f..fffffff, F..FFFFFFF and quoted or '\'-escaped literals
  // (any other character raises FormatError; custom formats show no sign).
  [[nodiscard]] std::string ToString(std::string_view format,
                                     const Culture& culture = Culture::Current()) const;
  void AppendFormatted(std::string& out, std::string_view format, const Culture& culture) const;

  // Reads "[-]d", "[-][d.]hh:mm[:ss[.fffffff]]" or "[-]d:hh:mm:ss[.fffffff]" (surrounding white
  // space allowed). Malformed text, a component out of range (hours 0..23, minutes and seconds
  // 0..59, up to 7 fraction digits) or a total beyond the tick range raises FormatError.
  [[nodiscard]] static TimeSpan Parse(std::string_view text);
  [[nodiscard]] static bool TryParse(std::string_view text, TimeSpan& result);

 private:
  int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

}  // namespace eng
