/*
 * Turns calendar fields and text into a single count of 100 ns ticks and back, with range checks
 * on the way in. Formatting splits the ticks into date parts once and walks the pattern run by
 * run. Parsing fills a Fields record from a Reader cursor, and Finish alone turns that record into
 * a value, after checking ranges and applying the zone. Both directions share the standard pattern
 * table and the run-length rule, so a new pattern token needs a case in each walker. Current time
 * and local offset come from the installed DateClock.
 */
#include "engine/time/DateTime.h"

#include <cmath>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/text/Utf.h"
#include "engine/time/DateClock.h"

namespace eng {
namespace {

// Days elapsed before each month: entry m - 1 is where month m starts and entry m is where it
// ends, so their difference is the month's length. The thirteenth entry, the year's length, also
// stops the month search in SplitDate.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr const char* kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime.";

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts whole days since 0001-01-01 and scales them to ticks. The checks run in the order year,
// month, day because the table choice needs a valid year and the day check indexes the table by
// month.
int64_t DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999)
    throw ArgumentOutOfRange("year",
                             "Year, Month, and Day parameters describe an un-representable DateTime.");
  if (month < 1 || month > 12)
    throw ArgumentOutOfRange("month",
                             "Year, Month, and Day parameters describe an un-representable DateTime.");
  const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) {
    throw ArgumentOutOfRange("day", "Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  int64_t y = year - 1;
  // Every completed year gives 365 days plus its leap days. For 1970-01-01, y is 1969: 718685 +
  // 492 - 19 + 4 = 719162 days, which times TicksPerDay is UnixEpochTicks.
  int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

// Accepts milliseconds at most; finer fractions are added by the caller, as Finish does. A second
// of 60 is rejected, so leap seconds can't be expressed.
int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw ArgumentOutOfRange("",
                             "Hour, Minute, and Second parameters describe an un-representable DateTime.");
  }
  if (millisecond < 0 || millisecond > 999) throw ArgumentOutOfRange("millisecond");
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

struct Ymd {
  int year, month, day, dayOfYear;
};

// Inverse of DateToTicks for the date part. It peels off 400-year, 100-year, 4-year and 1-year
// blocks of 146097, 36524, 1461 and 365 days, leaving n as the zero-based day of the year. Ticks
// must already lie in 0..MaxTicks, which also keeps the day count within int.
Ymd SplitDate(int64_t ticks) {
  int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
  int y400 = n / 146097;
  n -= y400 * 146097;
  int y100 = n / 36524;
  // The 400-year block has one day more than four centuries, so its last day divides to 4 (146096
  // / 36524). Holding it at 3 keeps 2000-12-31 in the year 2000.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int y4 = n / 1461;
  n -= y4 * 1461;
  int y1 = n / 365;
  // The same correction for the last day of a leap year: day 1460 of a 4-year block divides to 4,
  // but belongs to the fourth year.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Ymd r{};
  r.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  r.dayOfYear = n + 1;
  // The fourth year of a block is a leap year, except when the block is the last of its century
  // (y4 is 24), which counts only in the fourth century. So 1900 gets the 365-day table and 2000
  // the 366-day one.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  int m = 1;
  while (n >= days[m]) ++m;
  r.month = m;
  r.day = n - days[m - 1] + 1;
  return r;
}

// Works in 128 bits so that neither the sum nor a negated int64 minimum passed by Subtract can
// wrap before the range test. Callers rely on this check when they build the result through the
// unchecked Raw constructor.
int64_t CheckedTicks(int64_t ticks, __int128 add) {
  __int128 r = static_cast<__int128>(ticks) + add;
  if (r < 0 || r > DateTime::MaxTicks) throw ArgumentOutOfRange("value", kUnrepresentable);
  return static_cast<int64_t>(r);
}

int64_t RoundTicks(double value, double ticksPerUnit) {
  if (std::isnan(value)) throw ArgumentOutOfRange("value", kUnrepresentable);
  double t = value * ticksPerUnit;
  // The cast below drops the fraction, so half a tick is added away from zero first: 2.5 becomes 3
  // and -2.5 becomes -3.
  t += t >= 0 ? 0.5 : -0.5;
  if (!(t > -9.3e18 && t < 9.3e18)) throw ArgumentOutOfRange("value", kUnrepresentable);
  return static_cast<int64_t>(t);
}

// Saturates where CheckedTicks throws. It serves clock readings and zone conversions, which stop
// at the ends of the range.
int64_t Clamp(__int128 t) {
  if (t < 0) return 0;
  if (t > DateTime::MaxTicks) return DateTime::MaxTicks;
  return static_cast<int64_t>(t);
}

// ---- text ----

[[noreturn]] void BadFormat() { throw FormatError("Input string was not in a correct format."); }

// The digit count is a minimum width: 5 at width 2 gives "05", while 2024 at width 3 stays "2024".
void Pad(std::string& out, int64_t value, int digits) {
  std::string s = std::to_string(value);
  for (int i = static_cast<int>(s.size()); i < digits; ++i) out.push_back('0');
  out += s;
}

// The run is the length of the z specifier: for five and a half hours ahead of UTC, 1 gives "+5",
// 2 gives "+05" and 3 or more gives "+05:30". The sign is written first and the division uses the
// magnitude, so a negative offset doesn't put a minus sign in both parts.
void AppendOffset(std::string& out, TimeSpan offset, int run) {
  int64_t ticks = offset.Ticks();
  out.push_back(ticks < 0 ? '-' : '+');
  if (ticks < 0) ticks = -ticks;
  int64_t hours = ticks / TimeSpan::TicksPerHour;
  int64_t minutes = ticks / TimeSpan::TicksPerMinute % 60;
  Pad(out, hours, run >= 2 ? 2 : 1);
  if (run >= 3) {
    out.push_back(':');
    Pad(out, minutes, 2);
  }
}

// The clock is asked for its offset without a date, so the same offset applies whichever date is
// being converted or printed.
TimeSpan LocalOffset() { return DateClock::Current().LocalOffset(); }

// The returned view may point into the culture, a literal or scratch, so the culture and scratch
// must outlive its use, and reusing scratch invalidates an earlier view. An empty view tells
// callers that the letter has no pattern.
std::string_view StandardPattern(char f, const Culture& c, std::string& scratch) {
  switch (f) {
    case 'd':
      return c.shortDatePattern;
    case 'D':
      return c.longDatePattern;
    case 't':
      return c.shortTimePattern;
    case 'T':
      return c.longTimePattern;
    case 'f':
      return scratch = c.longDatePattern + " " + c.shortTimePattern;
    case 'F':
    case 'U':
      return scratch = c.longDatePattern + " " + c.longTimePattern;
    case 'g':
      return scratch = c.shortDatePattern + " " + c.shortTimePattern;
    case 'G':
      return scratch = c.shortDatePattern + " " + c.longTimePattern;
    case 'M':
    case 'm':
      return c.monthDayPattern;
    case 'Y':
    case 'y':
      return c.yearMonthPattern;
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'r':
    case 'R':
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default:
      return {};
  }
}

// These formats take names and separators from the invariant culture, so their text doesn't change
// with the caller's culture.
bool UsesInvariant(char f) { return f == 'o' || f == 'O' || f == 's' || f == 'u' || f == 'r' || f == 'R'; }

// Needs i inside the pattern. The result is at least 1, which is what keeps both pattern walkers
// moving forward.
size_t RunLength(std::string_view f, size_t i) {
  size_t n = 1;
  while (i + n < f.size() && f[i + n] == f[i]) ++n;
  return n;
}

// Text is appended as the walk proceeds, so a malformed pattern can throw after part of the output
// is already in place. Cases that treat characters singly reset run to 1; quotes, escapes and '%'
// move i themselves and continue past the common step.
void AppendCustom(std::string& out, const DateTime& dt, std::string_view f, const Culture& c) {
  Ymd ymd = SplitDate(dt.Ticks());
  int64_t fraction = dt.Ticks() % TimeSpan::TicksPerSecond;
  for (size_t i = 0; i < f.size();) {
    char ch = f[i];
    size_t run = RunLength(f, i);
    int r = static_cast<int>(run);
    switch (ch) {
      case 'y':
        if (run <= 2) {
          // One or two letters print the year within its century: 2005 gives "5" for y and "05"
          // for yy.
          Pad(out, ymd.year % 100, r);
        } else {
          Pad(out, ymd.year, r);
        }
        break;
      case 'M':
        if (run <= 2) {
          Pad(out, ymd.month, r);
        } else {
          out += run == 3 ? c.abbreviatedMonthNames[ymd.month - 1] : c.monthNames[ymd.month - 1];
        }
        break;
      case 'd':
        if (run <= 2) {
          Pad(out, ymd.day, r);
        } else {
          int dow = static_cast<int>(dt.DayOfWeek());
          out += run == 3 ? c.abbreviatedDayNames[dow] : c.dayNames[dow];
        }
        break;
      case 'h':
        // Hours 0 and 12 both print as 12, and 13 prints as 1.
        Pad(out, dt.Hour() % 12 == 0 ? 12 : dt.Hour() % 12, run >= 2 ? 2 : 1);
        break;
      case 'H':
        Pad(out, dt.Hour(), run >= 2 ? 2 : 1);
        break;
      case 'm':
        Pad(out, dt.Minute(), run >= 2 ? 2 : 1);
        break;
      case 's':
        Pad(out, dt.Second(), run >= 2 ? 2 : 1);
        break;
      case 'f':
      case 'F': {
        if (run > 7) BadFormat();
        std::string digits;
        // The fraction is padded to all seven digits before it is cut, so leading zeros survive
        // and the value is truncated, not rounded: 0.0129999 s under "ff" prints "01".
        Pad(digits, fraction, 7);
        digits.resize(run);
        if (ch == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // With F and a zero fraction nothing is left to print, so the point already written goes
          // too: "ss.FFF" at exactly 30 seconds gives "30".
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't': {
        const std::string& d = dt.Hour() < 12 ? c.amDesignator : c.pmDesignator;
        if (run == 1) {
          // Takes the first UTF-16 unit instead of the first byte, because cutting UTF-8 after one
          // byte would break a non-ASCII letter. "AM" gives "A".
          if (!d.empty()) text::AppendUtf8(out, text::ToUtf16(d)[0]);
        } else {
          out += d;
        }
        break;
      }
      case 'K':
        // An unspecified kind matches neither branch and prints nothing, which lets a round trip
        // come back as unspecified.
        if (dt.Kind() == DateTimeKind::Utc) {
          out.push_back('Z');
        } else if (dt.Kind() == DateTimeKind::Local) {
          AppendOffset(out, LocalOffset(), 3);
        }
        run = 1;
        break;
      case 'z':
        // Unlike K, z prints something for an unspecified value too: it gets the local offset, and
        // a UTC value gets zero.
        AppendOffset(out, dt.Kind() == DateTimeKind::Utc ? TimeSpan() : LocalOffset(), r);
        break;
      case 'g':
        out += "A.D.";
        break;
      case ':':
        out += c.timeSeparator;
        run = 1;
        break;
      case '/':
        out += c.dateSeparator;
        run = 1;
        break;
      case '\'':
      case '"': {
        // The literal ends at the next quote of the same kind, so single quotes may enclose double
        // ones and the reverse. A backslash has no special meaning inside.
        size_t end = f.find(ch, i + 1);
        if (end == std::string_view::npos) BadFormat();
        out.append(f.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= f.size()) BadFormat();
        out.push_back(f[i + 1]);
        i += 2;
        continue;
      case '%':
        // The '%' only makes a lone specifier two characters long, so that "%d" is a custom day
        // number while "d" is the standard short date. It prints nothing, and the next pass
        // handles the specifier.
        if (i + 1 >= f.size() || f[i + 1] == '%') BadFormat();
        ++i;
        continue;
      default:
        out.push_back(ch);
        run = 1;
        break;
    }
    i += run;
  }
}

// ---- parsing ----

struct Fields {
  // Minus one marks a part that was not read. Zero would not do, since the text itself can hold a
  // zero, which Finish must reject.
  int year = -1, month = -1, day = -1;
  int hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;  // ticks
  // While ParseExactImpl runs, -2 also occurs, for a twelve-hour field still without a designator;
  // it is turned back to -1 before Finish sees it.
  int pm = -1;           // -1 none, 0 AM, 1 PM
  enum class Zone { None, Utc, Offset } zone = Zone::None;
  int64_t offsetTicks = 0;
  bool hasDate = false;
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  [[nodiscard]] bool AtEnd() const { return i_ >= s_.size(); }
  // Past the end this yields a NUL, which text may also contain, so Eat checks AtEnd as well
  // before it advances.
  [[nodiscard]] char Peek(size_t k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
  bool Eat(char c) {
    if (Peek() != c || AtEnd()) return false;
    ++i_;
    return true;
  }
  // Consumes the whole text or nothing. Case folding covers ASCII letters only; other bytes must
  // match exactly. An empty text matches without moving.
  bool EatText(std::string_view t, bool ignoreCase = false) {
    if (s_.size() - i_ < t.size()) return false;
    for (size_t k = 0; k < t.size(); ++k) {
      char a = s_[i_ + k], b = t[k];
      if (ignoreCase) {
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
      }
      if (a != b) return false;
    }
    i_ += t.size();
    return true;
  }
  void SkipSpaces() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++i_;
  }
  // Reads between minDigits and maxDigits digits.
  bool Digits(int minDigits, int maxDigits, int64_t& value, int* count = nullptr) {
    value = 0;
    int n = 0;
    while (n < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (Peek() - '0');
      ++i_;
      ++n;
    }
    if (count) *count = n;
    return n >= minDigits;
  }
  // On failure the target keeps its old value, although the reader may have moved.
  bool Int(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    int64_t v = 0;
    if (!Digits(minDigits, maxDigits, v, count)) return false;
    value = static_cast<int>(v);
    return true;
  }
  [[nodiscard]] size_t pos() const { return i_; }
  void seek(size_t p) { i_ = p; }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// Fraction digits after the point: any count, beyond seven truncated.
bool ReadFraction(Reader& r, int64_t& ticks) {
  int64_t v = 0;
  int n = 0;
  while (!r.AtEnd() && r.Peek() >= '0' && r.Peek() <= '9') {
    // Digits after the seventh are counted but not stored, so a long fraction can't overflow v.
    if (n < 7) v = v * 10 + (r.Peek() - '0');
    ++n;
    r.seek(r.pos() + 1);
  }
  if (n == 0) return false;
  // Scales short fractions to ticks: ".5" reads as 5 with n = 1, and six multiplications make it
  // 5000000, half a second.
  for (int k = n; k < 7; ++k) v *= 10;
  ticks = v;
  return true;
}

// "Z", "+hh", "+hh:mm", "+hhmm" (and "-").
bool ReadZone(Reader& r, Fields& f) {
  if (r.Eat('Z') || r.Eat('z')) {
    f.zone = Fields::Zone::Utc;
    return true;
  }
  if (r.Peek() != '+' && r.Peek() != '-') return false;
  bool neg = r.Peek() == '-';
  r.seek(r.pos() + 1);
  int h = 0, m = 0;
  if (!r.Int(1, 2, h)) return false;
  // Minutes always take two digits, with or without the colon. As the hour takes up to two digits
  // first, "+0530" splits into 5 and 30.
  if (r.Eat(':')) {
    if (!r.Int(2, 2, m)) return false;
  } else if (r.Peek() >= '0' && r.Peek() <= '9') {
    if (!r.Int(2, 2, m)) return false;
  }
  if (h > 14 || m > 59) return false;
  f.zone = Fields::Zone::Offset;
  f.offsetTicks = (neg ? -1 : 1) * (h * TimeSpan::TicksPerHour + m * TimeSpan::TicksPerMinute);
  return true;
}

// Tries the culture's designators, then the invariant ones, so "PM" is understood under a culture
// that uses other words. Empty designators are skipped, because EatText would accept them at any
// position.
bool EatDesignator(Reader& r, const Culture& c, Fields& f) {
  for (int pass = 0; pass < 2; ++pass) {
    const std::string& am = pass == 0 ? c.amDesignator : Culture::Invariant().amDesignator;
    const std::string& pm = pass == 0 ? c.pmDesignator : Culture::Invariant().pmDesignator;
    if (!am.empty() && r.EatText(am, true)) {
      f.pm = 0;
      return true;
    }
    if (!pm.empty() && r.EatText(pm, true)) {
      f.pm = 1;
      return true;
    }
  }
  return false;
}

// "H:mm[:ss[.fffffff]]" then optional designator and zone.
bool ReadTime(Reader& r, const Culture& c, Fields& f) {
  if (!r.Int(1, 2, f.hour) || !r.Eat(':') || !r.Int(2, 2, f.minute)) return false;
  if (r.Eat(':')) {
    if (!r.Int(2, 2, f.second)) return false;
    if (r.Peek() == '.' || r.Peek() == ',') {
      r.seek(r.pos() + 1);
      if (!ReadFraction(r, f.fraction)) return false;
    }
  }
  // The designator is optional, and looking for it may have consumed spaces, so the position is
  // put back when none is found. Text that stays unread makes the caller's AtEnd test fail.
  size_t save = r.pos();
  r.SkipSpaces();
  if (!EatDesignator(r, c, f)) r.seek(save);
  save = r.pos();
  r.SkipSpaces();
  if (!ReadZone(r, f) && !r.EatText("GMT")) {
    r.seek(save);
  } else if (f.zone == Fields::Zone::None) {
    f.zone = Fields::Zone::Utc;  // GMT
  }
  return true;
}

bool ReadIso(Reader& r, const Culture& c, Fields& f) {
  size_t start = r.pos();
  if (!r.Int(4, 4, f.year) || !r.Eat('-') || !r.Int(1, 2, f.month) || !r.Eat('-') || !r.Int(1, 2, f.day)) {
    r.seek(start);
    return false;
  }
  f.hasDate = true;
  // A space separates date and time only if a digit follows. Eat comes last in the chain, so the
  // space stays unread when the look-ahead fails.
  if (r.Eat('T') || (r.Peek() == ' ' && r.Peek(1) >= '0' && r.Peek(1) <= '9' && r.Eat(' '))) {
    r.SkipSpaces();
    if (!ReadTime(r, c, f)) return false;
  } else {
    ReadZone(r, f);
  }
  return true;
}

// Order of year, month and day in the culture's short date pattern ("MDY", "YMD", "DMY").
std::string DateOrder(const Culture& c) {
  // Each letter counts at its first appearance, so "dd.MM.yyyy" gives "DMY". A pattern lacking one
  // of the three falls back to "MDY".
  std::string order;
  for (char ch : c.shortDatePattern) {
    char k = ch == 'y' ? 'Y' : ch == 'M' ? 'M' : ch == 'd' ? 'D' : 0;
    if (k && order.find(k) == std::string::npos) order.push_back(k);
  }
  return order.size() == 3 ? order : "MDY";
}

bool ReadNumericDate(Reader& r, const Culture& c, Fields& f) {
  size_t start = r.pos();
  int v[3] = {0, 0, 0};
  int n[3] = {0, 0, 0};
  char sep = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      char s = r.Peek();
      if (s != '/' && s != '-' && s != '.') {
        r.seek(start);
        return false;
      }
      // The separator must be the same both times: "3/5/2024" is read, "3/5-2024" is not.
      if (sep && s != sep) {
        r.seek(start);
        return false;
      }
      sep = s;
      r.seek(r.pos() + 1);
      r.SkipSpaces();
    }
    if (!r.Int(1, 4, v[k], &n[k])) {
      r.seek(start);
      return false;
    }
  }
  if (sep == '.') r.Eat('.');  // "2024. 03. 05."
  // Four digits in front can only be a year, so they override the culture's order: "2024/3/5" is 5
  // March everywhere.
  std::string order = n[0] == 4 ? "YMD" : DateOrder(c);
  for (int k = 0; k < 3; ++k) {
    int value = v[k];
    if (order[k] == 'Y') {
      // The digit count decides, not the value: "24" becomes 2024 and "75" becomes 1975, while a
      // year typed with three or four digits is taken literally.
      if (n[k] <= 2) value = value <= 49 ? 2000 + value : 1900 + value;
      f.year = value;
    } else if (order[k] == 'M') {
      f.month = value;
    } else {
      f.day = value;
    }
  }
  f.hasDate = true;
  return true;
}

// Reports bad values by returning false and writes result only on success.
bool Finish(const Fields& f, DateTime& result) {
  int year = f.year, month = f.month, day = f.day;
  if (!f.hasDate) {
    DateTime today = DateTime::Today();
    year = today.Year();
    month = today.Month();
    day = today.Day();
  }
  int hour = f.hour;
  if (f.pm >= 0) {
    // A designator calls for an hour of 1 to 12. The modulo turns 12 AM into 0 and 12 PM into 12,
    // while 1 PM becomes 13.
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (f.pm == 1 ? 12 : 0);
  }
  // Year and month are tested before DaysInMonth is called, since it throws for values out of
  // range. Passing this test also keeps DateToTicks and TimeToTicks from throwing.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateTime::DaysInMonth(year, month) || hour > 23 || f.minute > 59 || f.second > 59) {
    return false;
  }
  __int128 ticks = static_cast<__int128>(DateToTicks(year, month, day)) +
                   TimeToTicks(hour, f.minute, f.second, 0) + f.fraction;
  switch (f.zone) {
    case Fields::Zone::None:
      result = DateTime(static_cast<int64_t>(ticks), DateTimeKind::Unspecified);
      return true;
    case Fields::Zone::Utc:
      result = DateTime(static_cast<int64_t>(ticks), DateTimeKind::Utc);
      return true;
    // Subtracting the written offset gives the UTC instant, and adding the local one gives local
    // time: 10:00+01:00 on a machine three hours ahead of UTC becomes 12:00 local.
    case Fields::Zone::Offset: {
      // Only the local result must be in range (the UTC instant of a value near the ends may not be).
      __int128 local = ticks - f.offsetTicks + LocalOffset().Ticks();
      if (local < 0 || local > DateTime::MaxTicks) return false;
      result = DateTime(static_cast<int64_t>(local), DateTimeKind::Local);
      return true;
    }
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Matches one of the names (case-insensitive); index of the longest match or -1.
template <size_t N>
int EatName(Reader& r, const std::array<std::string, N>& names) {
  // Keeps the longest match so that a name which begins another one doesn't win and leave the rest
  // unread. With no match bestLen is 0, so the final seek restores the starting position.
  int best = -1;
  size_t bestLen = 0;
  size_t start = r.pos();
  for (size_t k = 0; k < N; ++k) {
    r.seek(start);
    if (!names[k].empty() && names[k].size() > bestLen && r.EatText(names[k], true)) {
      best = static_cast<int>(k);
      bestLen = names[k].size();
    }
  }
  r.seek(start + bestLen);
  return best;
}

// Mirrors AppendCustom token by token, but reports a bad pattern by returning false. Fields may be
// partly filled on failure, and numeric ranges are left to Finish.
bool ParseExactImpl(std::string_view s, std::string_view f, const Culture& c, Fields& out) {
  Reader r(s);
  bool yearSeen = false;
  // Held apart from out.year until the end; if a pattern has both short and long year fields, the
  // short one decides.
  int twoDigitYear = -1;
  for (size_t i = 0; i < f.size();) {
    char ch = f[i];
    size_t run = RunLength(f, i);
    switch (ch) {
      case 'y': {
        int v = 0, n = 0;
        if (run <= 2) {
          if (!r.Int(run == 1 ? 1 : 2, 2, v, &n)) return false;
          twoDigitYear = v;
        } else {
          // Three letters accept three or four digits; four or more accept exactly as many digits
          // as there are letters.
          if (!r.Int(static_cast<int>(run), static_cast<int>(run < 4 ? 4 : run), v)) return false;
          out.year = v;
        }
        yearSeen = true;
        break;
      }
      case 'M':
        if (run <= 2) {
          // Single letters read greedily: pattern "Md" on "123" gives month 12 and day 3.
          if (!r.Int(static_cast<int>(run), 2, out.month)) return false;
        } else {
          int m = run == 3 ? EatName(r, c.abbreviatedMonthNames) : EatName(r, c.monthNames);
          if (m < 0) return false;
          out.month = m + 1;
        }
        break;
      case 'd':
        if (run <= 2) {
          if (!r.Int(static_cast<int>(run), 2, out.day)) return false;
        } else if ((run == 3 ? EatName(r, c.abbreviatedDayNames) : EatName(r, c.dayNames)) < 0) {
          return false;
        }
        break;
      case 'h':
      case 'H':
        if (!r.Int(run >= 2 ? 2 : 1, 2, out.hour)) return false;
        if (ch == 'h' && out.pm < 0) out.pm = -2;  // twelve-hour field, designator may follow
        break;
      case 'm':
        if (!r.Int(run >= 2 ? 2 : 1, 2, out.minute)) return false;
        break;
      case 's':
        if (!r.Int(run >= 2 ? 2 : 1, 2, out.second)) return false;
        break;
      case 'f':
      case 'F': {
        if (run > 7) return false;
        int64_t v = 0;
        int n = 0;
        // An f run needs exactly that many digits, whereas an F run takes from none up to that
        // many. The loop below then scales to ticks, so "25" becomes 2500000.
        if (!r.Digits(ch == 'f' ? static_cast<int>(run) : 0, static_cast<int>(run), v, &n)) return false;
        for (int k = n; k < 7; ++k) v *= 10;
        out.fraction = v;
        break;
      }
      case 't': {
        Fields tmp;
        if (!EatDesignator(r, c, tmp)) return false;
        // Overwrites a pending -2 when the hour came first. When the designator comes first, the
        // hour case sees a value of 0 or more and leaves it alone.
        out.pm = tmp.pm;
        break;
      }
      case 'K':
        // The zone is optional here, and without one the value ends up unspecified. The z token
        // below insists on a sign.
        if (r.Peek() == 'Z' || r.Peek() == '+' || r.Peek() == '-') {
          if (!ReadZone(r, out)) return false;
        }
        run = 1;
        break;
      case 'z':
        if (r.Peek() != '+' && r.Peek() != '-') return false;
        if (!ReadZone(r, out)) return false;
        break;
      case ':':
        if (!r.EatText(c.timeSeparator)) return false;
        run = 1;
        break;
      case '/':
        if (!r.EatText(c.dateSeparator)) return false;
        run = 1;
        break;
      case '\'':
      case '"': {
        size_t end = f.find(ch, i + 1);
        if (end == std::string_view::npos) return false;
        if (!r.EatText(f.substr(i + 1, end - i - 1))) return false;
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= f.size() || !r.Eat(f[i + 1])) return false;
        i += 2;
        continue;
      case '%':
        ++i;
        continue;
      case '.':
        // ".FFF" may be absent altogether.
        if (i + 1 < f.size() && f[i + 1] == 'F' && r.Peek() != '.') {
          // Steps over both the point and its F run, which reads back text from which AppendCustom
          // dropped the point.
          i += 1 + RunLength(f, i + 1);
          continue;
        }
        if (!r.Eat('.')) return false;
        run = 1;
        break;
      default:
        if (!r.Eat(ch)) return false;
        run = 1;
        break;
    }
    i += run;
  }
  if (!r.AtEnd()) return false;
  if (twoDigitYear >= 0) out.year = twoDigitYear <= 49 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
  if (out.pm == -2) out.pm = -1;  // 'h' without a designator reads as a 24-hour value below 13
  // A pattern without date fields leaves hasDate false, and Finish then uses today's date. With
  // some date fields the gaps are filled below: the current year, and 1 for month or day, so
  // "2024" under "yyyy" is 2024-01-01.
  out.hasDate = yearSeen || out.month >= 0 || out.day >= 0;
  if (out.hasDate) {
    DateTime today = DateTime::Today();
    if (out.year < 0) out.year = today.Year();
    if (out.month < 0) out.month = 1;
    if (out.day < 0) out.day = 1;
  }
  return true;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) {
    throw ArgumentOutOfRange("ticks",
                             "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
  }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() { return DateTime(Clamp(DateClock::Current().UtcTicks()), DateTimeKind::Utc); }

// Both readings come from one clock reference, and the sum is made in 128 bits before it is
// clamped.
DateTime DateTime::Now() {
  const DateClock& clock = DateClock::Current();
  return DateTime(Clamp(static_cast<__int128>(clock.UtcTicks()) + clock.LocalOffset().Ticks()),
                  DateTimeKind::Local);
}

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) throw ArgumentOutOfRange("year", "Year must be between 1 and 9999.");
  return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw ArgumentOutOfRange("month", "Month must be between one and twelve.");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Changes only the label; the ticks stay as they are. ToUniversalTime and ToLocalTime are the ones
// that shift them.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) noexcept {
  value.kind_ = kind;
  return value;
}

// Each of these four repeats the whole split, so code that needs several parts does less work with
// one SplitDate call.
int DateTime::Year() const noexcept { return SplitDate(ticks_).year; }
int DateTime::Month() const noexcept { return SplitDate(ticks_).month; }
int DateTime::Day() const noexcept { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const noexcept { return SplitDate(ticks_).dayOfYear; }

DateTime DateTime::Date() const noexcept {
  return DateTime(Raw{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::Add(TimeSpan value) const {
  return DateTime(Raw{}, CheckedTicks(ticks_, value.Ticks()), kind_);
}
DateTime DateTime::Subtract(TimeSpan value) const {
  // Widening comes before the negation, because the smallest int64 has no positive counterpart in
  // 64 bits.
  return DateTime(Raw{}, CheckedTicks(ticks_, -static_cast<__int128>(value.Ticks())), kind_);
}
// Both operands lie in 0..MaxTicks, so the difference fits in int64. Kinds are ignored: a UTC and
// a local value are subtracted without conversion.
TimeSpan DateTime::Subtract(DateTime value) const noexcept { return TimeSpan(ticks_ - value.ticks_); }
DateTime DateTime::AddTicks(int64_t value) const {
  return DateTime(Raw{}, CheckedTicks(ticks_, value), kind_);
}
DateTime DateTime::AddMilliseconds(double value) const {
  return AddTicks(RoundTicks(value, static_cast<double>(TimeSpan::TicksPerMillisecond)));
}
DateTime DateTime::AddSeconds(double value) const {
  return AddTicks(RoundTicks(value, static_cast<double>(TimeSpan::TicksPerSecond)));
}
DateTime DateTime::AddMinutes(double value) const {
  return AddTicks(RoundTicks(value, static_cast<double>(TimeSpan::TicksPerMinute)));
}
DateTime DateTime::AddHours(double value) const {
  return AddTicks(RoundTicks(value, static_cast<double>(TimeSpan::TicksPerHour)));
}
DateTime DateTime::AddDays(double value) const {
  return AddTicks(RoundTicks(value, static_cast<double>(TimeSpan::TicksPerDay)));
}

DateTime DateTime::AddMonths(int months) const {
  // This limit also keeps the month arithmetic below well within int.
  if (months < -120000 || months > 120000)
    throw ArgumentOutOfRange("months", "Months value must be between +/-120000.");
  Ymd d = SplitDate(ticks_);
  int i = d.month - 1 + months;
  int y = d.year, m = 0;
  if (i >= 0) {
    m = i % 12 + 1;
    y += i / 12;
  } else {
    // Division truncates toward zero, so negative indexes need their own formulas. One month
    // before January gives i = -1: month 12 and (-12) / 12 = -1 year. At i = -12 they give month
    // 1, still one year back.
    m = 12 + (i + 1) % 12;
    y += (i - 11) / 12;
  }
  if (y < 1 || y > 9999) throw ArgumentOutOfRange("months", kUnrepresentable);
  int day = d.day;
  int dim = DaysInMonth(y, m);
  // 31 January 2024 plus one month becomes 29 February. The lost days don't return: going one
  // month back from there gives 29 January.
  if (day > dim) day = dim;
  return DateTime(Raw{}, DateToTicks(y, m, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  if (years < -10000 || years > 10000) throw ArgumentOutOfRange("years", kUnrepresentable);
  // The limit of 10000 years is exactly the 120000 months AddMonths accepts. The day is clamped
  // there too, so 29 February plus one year is 28 February.
  return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Clamping makes the conversion irreversible near the ends: with a local offset of two hours,
  // midnight of 0001-01-01 stays at tick 0 and converts back to 02:00.
  return DateTime(Raw{}, Clamp(static_cast<__int128>(ticks_) - LocalOffset().Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(Raw{}, Clamp(static_cast<__int128>(ticks_) + LocalOffset().Ticks()), DateTimeKind::Local);
}

std::string DateTime::ToString() const { return ToString("G", Culture::Current()); }

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
  std::string out;
  AppendFormatted(out, format, culture);
  return out;
}

void DateTime::AppendFormatted(std::string& out, std::string_view format, const Culture& culture) const {
  if (format.empty()) format = "G";
  if (format.size() == 1) {
    // Must live until AppendCustom returns, as the pattern may be a view into it.
    std::string scratch;
    std::string_view pattern = StandardPattern(format[0], culture, scratch);
    if (pattern.empty()) BadFormat();
    DateTime value = *this;
    char f = format[0];
    // For u and U an unspecified value is taken as local and shifted, whereas r prints it
    // unchanged.
    if (f == 'u' || f == 'U' || ((f == 'r' || f == 'R') && kind_ == DateTimeKind::Local))
      value = ToUniversalTime();
    AppendCustom(out, value, pattern, UsesInvariant(f) ? Culture::Invariant() : culture);
    return;
  }
  AppendCustom(out, *this, format, culture);
}

// Tries the forms in a fixed order, each with new Fields and a new Reader so that a failed try
// leaves nothing behind. Once a form fits the whole text its verdict is final: "2024-02-30" fails
// in Finish and no other form is tried.
bool DateTime::TryParse(std::string_view text, DateTime& result, const Culture& culture) {
  std::string_view s = Trim(text);
  if (s.empty()) return false;
  {
    Fields f;
    Reader r(s);
    if (ReadIso(r, culture, f) && r.AtEnd()) return Finish(f, result);
  }
  {
    Fields f;
    Reader r(s);
    if (ReadNumericDate(r, culture, f)) {
      bool ok = true;
      if (!r.AtEnd()) {
        if (!r.Eat('T')) r.SkipSpaces();
        ok = ReadTime(r, culture, f);
      }
      if (ok && r.AtEnd()) return Finish(f, result);
    }
  }
  {
    Fields f;
    Reader r(s);
    if (ReadTime(r, culture, f) && r.AtEnd()) return Finish(f, result);
  }
  // Named forms: RFC 1123 and the culture's long patterns.
  std::string scratch;
  for (std::string_view pattern :
       {std::string_view("ddd, dd MMM yyyy HH':'mm':'ss 'GMT'"), std::string_view(culture.longDatePattern),
        StandardPattern('F', culture, scratch)}) {
    Fields f;
    bool rfc = pattern.find("GMT") != std::string_view::npos;
    if (ParseExactImpl(s, pattern, rfc ? Culture::Invariant() : culture, f)) {
      // GMT is a quoted literal in the pattern, so matching it leaves the zone unset and it has to
      // be set here.
      if (rfc) f.zone = Fields::Zone::Utc;
      return Finish(f, result);
    }
  }
  return false;
}

DateTime DateTime::Parse(std::string_view text, const Culture& culture) {
  DateTime r;
  if (!TryParse(text, r, culture)) {
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
  }
  return r;
}

// The text isn't trimmed, so surrounding spaces fail unless the pattern includes them.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                             const Culture& culture) {
  if (format.empty()) return false;
  std::string scratch;
  std::string_view pattern = format;
  const Culture* c = &culture;
  if (format.size() == 1) {
    pattern = StandardPattern(format[0], culture, scratch);
    if (pattern.empty()) return false;
    if (UsesInvariant(format[0])) c = &Culture::Invariant();
  }
  Fields f;
  if (!ParseExactImpl(text, pattern, *c, f)) return false;
  char std = format.size() == 1 ? format[0] : 0;
  // The Z of u and the GMT of r are plain literals that carry no zone while matching. The o format
  // needs no such step, because its K reads the zone.
  if (std == 'r' || std == 'R' || std == 'u') f.zone = Fields::Zone::Utc;
  return Finish(f, result);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, const Culture& culture) {
  DateTime r;
  if (!TryParseExact(text, format, r, culture)) {
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
  }
  return r;
}

}  // namespace eng
