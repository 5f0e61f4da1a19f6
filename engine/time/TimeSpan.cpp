/*
 * Builds, combines, prints and parses durations kept as one signed 64-bit count of ticks. Results
 * that could leave that range are computed in a wider type or with overflow checks, and are
 * refused rather than wrapped. Formatting splits the magnitude into days, hours, minutes, seconds
 * and a seven-digit fraction, then writes a standard layout or interprets a custom pattern.
 * Parsing collects the same components and joins them into ticks again. The lowest tick count has
 * no positive counterpart, which is why several methods treat it apart.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>

#include "engine/core/Exceptions.h"

namespace eng {
namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";

TimeSpan FromUnits(double value, double ticksPerUnit) {
  if (std::isnan(value))
    throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.", "value");
  double ticks = value * ticksPerUnit;
  // The cast below cuts toward zero, so half a tick is added away from zero first: -2.5 ticks
  // becomes -3.0 and then -3.
  ticks += ticks >= 0 ? 0.5 : -0.5;
  // The upper bound is 2^63, as INT64_MAX has no exact double; casting a value at or above it
  // would be undefined. Infinities fail this test too.
  if (!(ticks > -9223372036854775808.0 && ticks < 9223372036854775808.0)) throw Overflow(kTooLong);
  return TimeSpan(static_cast<int64_t>(ticks));
}

// Pads on the left but never cuts: 5 with two digits gives "05", 123 gives "123". The value must
// not be negative, or the zeros would land before its minus sign.
void AppendPadded(std::string& out, int64_t value, int digits) {
  std::string s = std::to_string(value);
  for (int i = static_cast<int>(s.size()); i < digits; ++i) out.push_back('0');
  out += s;
}

// Fraction of a second (0..9999999) as `digits` digits, truncated; trimmed of trailing zeros
// when `trim`.
void AppendFraction(std::string& out, int64_t fraction, int digits, bool trim) {
  std::string s;
  // Padding to all seven places first makes the cut below drop the least significant digits:
  // 1234567 with three digits gives "123", and 500 is "0000500", not "500". Callers keep digits
  // within 1 to 7.
  AppendPadded(s, fraction, 7);
  s.resize(static_cast<size_t>(digits));
  if (trim) {
    while (!s.empty() && s.back() == '0') s.pop_back();
  }
  out += s;
}

[[noreturn]] void BadFormat() { throw FormatError("Input string was not in a correct format."); }

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  // Milliseconds fit easily in 128 bits; check the total before scaling to ticks.
  __int128 ms = (static_cast<__int128>(days) * 86400 + static_cast<__int128>(hours) * 3600 +
                 static_cast<__int128>(minutes) * 60 + seconds) *
                    1000 +
                milliseconds;
  // Five int arguments cannot overflow 128 bits even after scaling, so the range test on the final
  // ticks is exact. Large parts of opposite sign may cancel out.
  __int128 ticks = ms * TicksPerMillisecond;
  if (ticks > INT64_MAX || ticks < INT64_MIN) throw ArgumentOutOfRange("", kTooLong);
  ticks_ = static_cast<int64_t>(ticks);
}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) {
  return FromUnits(value, static_cast<double>(TicksPerMillisecond));
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
  int64_t r = 0;
  if (__builtin_add_overflow(ticks_, other.ticks_, &r)) throw Overflow(kTooLong);
  return TimeSpan(r);
}

// Subtracts directly instead of adding the negated operand, since Negate refuses MinValue although
// -1 tick minus MinValue is a valid result, MaxValue.
TimeSpan TimeSpan::Subtract(TimeSpan other) const {
  int64_t r = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) throw Overflow(kTooLong);
  return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
  // The positive twin of INT64_MIN does not fit in 64 bits, and negating it would be signed
  // overflow.
  if (ticks_ == INT64_MIN)
    throw Overflow("Negating the minimum value of a twos complement number is invalid.");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
  if (ticks_ == INT64_MIN)
    throw Overflow(
        "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
        "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

std::string TimeSpan::ToString() const { return ToString("c", Culture::Invariant()); }

std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
  std::string out;
  AppendFormatted(out, format, culture);
  return out;
}

void TimeSpan::AppendFormatted(std::string& out, std::string_view format, const Culture& culture) const {
  // Components of the magnitude, computed without negating (MinValue has no positive twin).
  uint64_t mag = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  // For 937845000000 ticks this gives 1 day; 26 whole hours leave 2, 1563 minutes leave 3, 93784
  // seconds leave 4, and the fraction is 5000000. The "c" text is then "1.02:03:04.5000000".
  int64_t days = static_cast<int64_t>(mag / TicksPerDay);
  int64_t hours = static_cast<int64_t>(mag / TicksPerHour % 24);
  int64_t minutes = static_cast<int64_t>(mag / TicksPerMinute % 60);
  int64_t seconds = static_cast<int64_t>(mag / TicksPerSecond % 60);
  int64_t fraction = static_cast<int64_t>(mag % TicksPerSecond);

  // This form uses a fixed '-' and '.' and never consults the culture, so its text is the same
  // everywhere.
  if (format.empty() || (format.size() == 1 && (format[0] == 'c' || format[0] == 't' || format[0] == 'T'))) {
    if (ticks_ < 0) out.push_back('-');
    if (days != 0) {
      out += std::to_string(days);
      out.push_back('.');
    }
    AppendPadded(out, hours, 2);
    out.push_back(':');
    AppendPadded(out, minutes, 2);
    out.push_back(':');
    AppendPadded(out, seconds, 2);
    if (fraction != 0) {
      out.push_back('.');
      AppendPadded(out, fraction, 7);
    }
    return;
  }
  if (format.size() == 1 && (format[0] == 'g' || format[0] == 'G')) {
    bool longForm = format[0] == 'G';
    if (ticks_ < 0) out += culture.negativeSign;
    if (longForm || days != 0) {
      out += std::to_string(days);
      out.push_back(':');
    }
    // The same span reads "1:2:03:04.5" in "g" and "1:02:03:04.5000000" in "G" when the culture's
    // separator is a point.
    AppendPadded(out, hours, longForm ? 2 : 1);
    out.push_back(':');
    AppendPadded(out, minutes, 2);
    out.push_back(':');
    AppendPadded(out, seconds, 2);
    if (longForm || fraction != 0) {
      out += culture.decimalSeparator;
      AppendFraction(out, fraction, 7, !longForm);
    }
    return;
  }
  if (format.size() == 1 && format[0] != '%' && format[0] != 'd' && format[0] != 'h' && format[0] != 'm' &&
      format[0] != 's' && format[0] != 'f' && format[0] != 'F') {
    BadFormat();
  }
  // Custom format.
  std::string result;
  // Each pass handles one run of equal characters, whose length sets the number of digits.
  // Literals and '%' move i themselves and skip the step at the end. A plain ':' is not a literal
  // here: it must be quoted or escaped.
  for (size_t i = 0; i < format.size();) {
    char ch = format[i];
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == ch) ++run;
    switch (ch) {
      case 'd':
        if (run > 8) BadFormat();
        AppendPadded(result, days, static_cast<int>(run));
        break;
      case 'h':
      case 'm':
      case 's': {
        if (run > 2) BadFormat();
        int64_t v = ch == 'h' ? hours : (ch == 'm' ? minutes : seconds);
        AppendPadded(result, v, static_cast<int>(run));
        break;
      }
      case 'f':
      case 'F':
        if (run > 7) BadFormat();
        AppendFraction(result, fraction, static_cast<int>(run), ch == 'F');
        break;
      case '\'':
      case '"': {
        // The literal ends at the next quote of the same kind, so the other kind may appear inside
        // it.
        size_t end = format.find(ch, i + 1);
        if (end == std::string_view::npos) BadFormat();
        result.append(format.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= format.size()) BadFormat();
        result.push_back(format[i + 1]);
        i += 2;
        continue;
      case '%':
        // The percent sign prints nothing and must come before some other character; "%h" gives
        // the same text as "h".
        if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
        ++i;
        continue;
      default:
        BadFormat();
    }
    i += run;
  }
  // The custom text is gathered apart, so a format error found halfway through leaves out
  // unchanged.
  out += result;
}

// The index i moves through the trimmed text and is shared with the number reader. Every failure
// returns before result is assigned, so the caller's value survives it.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Reads a run of digits; false when there is none or it is absurdly long.
  auto number = [&](int64_t& v, int& digits) {
    v = 0;
    digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Twelve digits stay far below the 64-bit limit, so the running value cannot overflow.
      if (digits >= 12) return false;
      v = v * 10 + (text[i] - '0');
      ++digits;
      ++i;
    }
    return digits > 0;
  };
  int64_t first = 0;
  int digits = 0;
  if (!number(first, digits)) return false;
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  if (i == text.size()) {
    // A lone number counts days, not hours or seconds.
    days = first;
  } else {
    if (text[i] == '.' || text[i] == ':') {
      // "d." or "d:" before hh:mm:ss: a day count when followed by three more fields.
      char sep = text[i];
      ++i;
      int64_t second = 0;
      if (!number(second, digits)) return false;
      // After "a:b:" the meaning depends on a further colon: "1:2:3" is 1 hour 2 minutes 3
      // seconds, while "1:2:3:4" starts with 1 day. After "a." the first number is always days,
      // and a following colon is required, so "1.5" is rejected.
      if (i < text.size() && text[i] == ':' &&
          (sep == '.' || text.substr(i).find(':', 1) != std::string_view::npos)) {
        days = first;
        hours = second;
        ++i;
        if (!number(minutes, digits)) return false;
      } else if (sep == ':') {
        hours = first;
        minutes = second;
      } else {
        return false;
      }
    } else {
      return false;
    }
    if (i < text.size() && text[i] == ':') {
      ++i;
      if (!number(seconds, digits)) return false;
      if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t f = 0;
        if (!number(f, digits) || digits > 7) return false;
        // Scales to ticks by place value: ".5" reads as 5 and becomes 5000000.
        for (int k = digits; k < 7; ++k) f *= 10;
        fraction = f;
      }
    }
    if (i != text.size()) return false;
    // Days have no limit of their own; the tick range test below bounds them.
    if (hours > 23 || minutes > 59 || seconds > 59) return false;
  }
  __int128 ticks = static_cast<__int128>(days) * TicksPerDay + hours * TicksPerHour +
                   minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
  // The sign is applied before the range test so that the text of MinValue, whose magnitude is one
  // past INT64_MAX, still parses.
  if (negative) ticks = -ticks;
  if (ticks > INT64_MAX || ticks < INT64_MIN) return false;
  result = TimeSpan(static_cast<int64_t>(ticks));
  return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  TimeSpan r;
  if (!TryParse(text, r))
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
  return r;
}

}  // namespace eng
