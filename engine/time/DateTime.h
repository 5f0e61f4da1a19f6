#pragma once
// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic Gregorian),
// up to 9999-12-31 23:59:59.9999999, with a kind (UTC, local or unspecified). "Now" comes from
// the injectable eng::DateClock; local time is UTC plus the clock's local offset.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/time/TimeSpan.h"

namespace eng {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek : int32_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6
};

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  static const DateTime MinValue;
  static const DateTime MaxValue;
  static const DateTime UnixEpoch;  // 1970-01-01 00:00:00 UTC

  constexpr DateTime() noexcept = default;
  // Ticks outside 0..MaxTicks raise ArgumentOutOfRange.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Fields out of range (year 1..9999, month 1..12, day of the month, hour 0..23, minute and
  // second 0..59, millisecond 0..999) raise ArgumentOutOfRange.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  // The current time from the installed DateClock.
  [[nodiscard]] static DateTime UtcNow();
  [[nodiscard]] static DateTime Now();    // local kind
  [[nodiscard]] static DateTime Today();  // local date, midnight

  [[nodiscard]] static bool IsLeapYear(int year);
  [[nodiscard]] static int DaysInMonth(int year, int month);
  [[nodiscard]] static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept;

  [[nodiscard]] constexpr int64_t Ticks() const noexcept { return ticks_; }
  [[nodiscard]] constexpr DateTimeKind Kind() const noexcept { return kind_; }
  [[nodiscard]] int Year() const noexcept;
  [[nodiscard]] int Month() const noexcept;
  [[nodiscard]] int Day() const noexcept;
  [[nodiscard]] int Hour() const noexcept { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  [[nodiscard]] int Minute() const noexcept {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60);
  }
  [[nodiscard]] int Second() const noexcept {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60);
  }
  [[nodiscard]] int Millisecond() const noexcept {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  [[nodiscard]] eng::DayOfWeek DayOfWeek() const noexcept {
    return static_cast<eng::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
  }
  [[nodiscard]] int DayOfYear() const noexcept;
  [[nodiscard]] DateTime Date() const noexcept;  // midnight of the same day, same kind
  [[nodiscard]] TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Results outside the representable range raise ArgumentOutOfRange. Fractional amounts are
  // rounded to the nearest tick; AddMonths keeps the day, clamped to the length of the new month.
  [[nodiscard]] DateTime Add(TimeSpan value) const;
  [[nodiscard]] DateTime Subtract(TimeSpan value) const;
  [[nodiscard]] TimeSpan Subtract(DateTime value) const noexcept;
  [[nodiscard]] DateTime AddTicks(int64_t value) const;
  [[nodiscard]] DateTime AddMilliseconds(double value) const;
  [[nodiscard]] DateTime AddSeconds(double value) const;
  [[nodiscard]] DateTime AddMinutes(double value) const;
  [[nodiscard]] DateTime AddHours(double value) const;
  [[nodiscard]] DateTime AddDays(double value) const;
  [[nodiscard]] DateTime AddMonths(int months) const;
  [[nodiscard]] DateTime AddYears(int years) const;

  friend DateTime operator+(DateTime d, TimeSpan t) { return d.Add(t); }
  friend DateTime operator-(DateTime d, TimeSpan t) { return d.Subtract(t); }
  friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return a.Subtract(b); }
  DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
  DateTime& operator-=(TimeSpan t) { return *this = Subtract(t); }
  // Comparison is by ticks only; the kind does not take part.
  friend constexpr bool operator==(DateTime a, DateTime b) noexcept { return a.ticks_ == b.ticks_; }
  friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept {
    return a.ticks_ <=> b.ticks_;
  }

  // A UTC value is returned as is; local and unspecified values are taken as local time.
  // Conversions clamp at MinValue / MaxValue.
  [[nodiscard]] DateTime ToUniversalTime() const;
  // A local value is returned as is; UTC and unspecified values are taken as UTC.
  [[nodiscard]] DateTime ToLocalTime() const;

  // Text. The default is the culture's "G" form (short date, long time). Standard formats:
  // d D f F g G M m Y y t T (culture patterns), o O (round trip, "yyyy-MM-ddTHH:mm:ss.fffffffK"),
  // s ("yyyy-MM-ddTHH:mm:ss"), u ("yyyy-MM-dd HH:mm:ssZ", universal), r R (RFC 1123, universal).
  // Custom patterns: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H hh h, mm m, ss s, f..fffffff,
  // F..FFFFFFF, tt t, K, z zz zzz, g, ':' and '/' (culture separators), quoted or '\'-escaped
  // literals, '%' before a lone specifier. A bad format raises FormatError.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format,
                                     const Culture& culture = Culture::Current()) const;
  void AppendFormatted(std::string& out, std::string_view format, const Culture& culture) const;

  // Reads the round-trip / ISO 8601 forms ("2024-03-05", "2024-03-05T10:20:30.1234567Z",
  // "2024-03-05 10:20:30+01:00"), the culture's numeric date (in the order of its short date
  // pattern, '/', '-' or '.' between fields) with an optional time ("H:mm[:ss[.fffffff]]", AM/PM
  // designators), RFC 1123 text, and a lone time (today's date). "Z" and "GMT" give a UTC value,
  // an offset gives the local time of that instant, no zone gives an unspecified value.
  // Unreadable text raises FormatError.
  [[nodiscard]] static DateTime Parse(std::string_view text, const Culture& culture = Culture::Current());
  [[nodiscard]] static bool TryParse(std::string_view text, DateTime& result,
                                     const Culture& culture = Culture::Current());
  // Reads text that matches the pattern exactly (custom pattern tokens as for ToString; M, d, H,
  // h, m, s accept one or two digits, doubled ones exactly two; F runs accept fewer digits and
  // an optional preceding '.'). Standard format letters stand for their patterns.
  [[nodiscard]] static DateTime ParseExact(std::string_view text, std::string_view format,
                                           const Culture& culture = Culture::Invariant());
  [[nodiscard]] static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                                          const Culture& culture = Culture::Invariant());

 private:
  struct Raw {};
  constexpr DateTime(Raw, int64_t ticks, DateTimeKind kind) noexcept : ticks_(ticks), kind_(kind) {}

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{Raw{}, MaxTicks, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::UnixEpoch{Raw{}, UnixEpochTicks, DateTimeKind::Utc};

}  // namespace eng
