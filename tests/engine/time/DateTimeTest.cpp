/*
 * Checks DateTime from its calendar fields through arithmetic to formatting and parsing. Equality
 * looks at the ticks alone, so a test that cares about the kind compares Kind() as well. Where a
 * result depends on the present moment or the local offset, the test first creates a
 * ManualDateClock with a fixed UTC instant and offset. Most text uses the invariant culture, so
 * that the expected strings do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/time/DateClock.h"
#include "engine/time/DateTime.h"

using eng::Culture;
using eng::DateTime;
using eng::DateTimeKind;
using eng::TimeSpan;

namespace {
const Culture& Inv() { return Culture::Invariant(); }
}  // namespace

TEST(DateTime, CalendarFields) {
  // The years cover the leap rules. 2000 is a leap year, so 29 February is day 31 + 29 = 60. 1900
  // is not, so 1 March is day 31 + 28 + 1 = 60 as well.
  struct Case {
    int y, m, d;
    eng::DayOfWeek dow;
    int dayOfYear;
  } cases[] = {
      {1, 1, 1, eng::DayOfWeek::Monday, 1},        {1970, 1, 1, eng::DayOfWeek::Thursday, 1},
      {2000, 2, 29, eng::DayOfWeek::Tuesday, 60},  {2024, 12, 31, eng::DayOfWeek::Tuesday, 366},
      {2023, 12, 31, eng::DayOfWeek::Sunday, 365}, {1900, 3, 1, eng::DayOfWeek::Thursday, 60},
      {9999, 12, 31, eng::DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    DateTime d(c.y, c.m, c.d, 13, 14, 15, 160);
    EXPECT_EQ(d.Year(), c.y);
    EXPECT_EQ(d.Month(), c.m);
    EXPECT_EQ(d.Day(), c.d);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 14);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.Millisecond(), 160);
    EXPECT_EQ(d.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
  }
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  // The constructor goes no finer than a millisecond, which is 10,000 ticks. Another 9,999 ticks
  // reach the last one before the year 10000.
  EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
  EXPECT_THROW(DateTime(2023, 2, 29), eng::ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 13, 1), eng::ArgumentOutOfRange);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), eng::ArgumentOutOfRange);
  EXPECT_THROW(DateTime(-1), eng::ArgumentOutOfRange);
}

TEST(DateTime, ArithmeticAndComparison) {
  DateTime d(2024, 1, 31, 10, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));  // clamped to the month's length
  // Thirteen months back is December 2022, which has 31 days, so the day stays as it is.
  EXPECT_EQ(d.AddMonths(-13), DateTime(2022, 12, 31, 10, 0, 0));
  // The first step gives 31 January 2025. February has 28 days in that year, so the second step
  // clamps to 28.
  EXPECT_EQ(d.AddYears(1).AddMonths(1).Day(), 28);
  // A day and a half is 36 hours: 24 lead to 10:00 on 1 February and 12 more to 22:00.
  EXPECT_EQ(d.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
  // Half a second before 10:00:00 is 09:59:59.500, so the millisecond part stays positive.
  EXPECT_EQ(d.AddSeconds(-0.5).Millisecond(), 500);
  EXPECT_EQ(d.AddHours(1).Kind(), DateTimeKind::Utc);  // kind is kept
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan(29, 0, 0, 0));
  EXPECT_EQ(d - TimeSpan(10, 0, 0), d.Date());
  EXPECT_EQ(d.TimeOfDay(), TimeSpan(10, 0, 0));
  // Comparison ignores the kind.
  EXPECT_EQ(DateTime::SpecifyKind(d, DateTimeKind::Local), d);
  EXPECT_LT(d, d.AddTicks(1));
  // Leaving the range at either end throws; the value neither wraps nor stops at the limit.
  EXPECT_THROW((void)DateTime::MaxValue.AddTicks(1), eng::ArgumentOutOfRange);
  EXPECT_THROW((void)DateTime::MinValue.AddDays(-1), eng::ArgumentOutOfRange);
}

TEST(DateTime, NowComesFromTheInstalledClock) {
  // 23:30 UTC plus two hours is 01:30 on the next day, so Now and Today must show a later date
  // than UtcNow.
  eng::ManualDateClock clock(DateTime(2024, 3, 5, 23, 30, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 23, 30, 0));
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 1, 30, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));
  // 45 minutes more carry UTC itself over midnight, to 00:15 on 6 March.
  clock.Advance(TimeSpan::FromMinutes(45));
  EXPECT_EQ(DateTime::UtcNow().ToString("yyyyMMddHHmmss", Inv()), "20240306001500");

  DateTime utc(2024, 6, 1, 1, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 6, 1, 3, 0, 0));
  // The way back takes the two hours off again, while a value already marked Utc passes through
  // unchanged.
  EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
  EXPECT_EQ(utc.ToUniversalTime(), utc);
  // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
  EXPECT_EQ(DateTime(2024, 6, 1, 3, 0, 0).ToUniversalTime(), utc);
  EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);  // clamped
}

TEST(DateTime, CustomAndStandardText) {
  // The one-hour offset shows only once the value is marked Local, where it prints as +01:00. The
  // Utc rows print Z or +00:00.
  eng::ManualDateClock clock(DateTime(2024, 1, 1, DateTimeKind::Utc), TimeSpan(1, 0, 0));
  DateTime d(2024, 3, 5, 7, 8, 9, 10, DateTimeKind::Utc);
  d = d.AddTicks(1234);  // .0101234
  // FFF drops trailing zeros, so .010 prints as .01. Quotes and the backslash let letters through
  // as plain text. The percent sign makes a lone d a custom field, giving 5, where "d" by itself
  // is the short date.
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyyMMddHHmmss", "20240305070809"},
      {"yyyy_MM_dd_HH_mm_ss", "2024_03_05_07_08_09"},
      {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
      {"yyyy-MM-ddTHH:mm:ss.fffffff", "2024-03-05T07:08:09.0101234"},
      {"dd/MM/yyyy", "05/03/2024"},
      {"HH:mm", "07:08"},
      {"h:mm tt", "7:08 AM"},
      {"d MMM yy, ddd", "5 Mar 24, Tue"},
      {"dddd, MMMM d", "Tuesday, March 5"},
      {"ss.FFF", "09.01"},
      {"'T'HH\\h", "T07h"},
      {"%d", "5"},
      {"o", "2024-03-05T07:08:09.0101234Z"},
      {"s", "2024-03-05T07:08:09"},
      {"u", "2024-03-05 07:08:09Z"},
      {"r", "Tue, 05 Mar 2024 07:08:09 GMT"},
      {"d", "03/05/2024"},
      {"G", "03/05/2024 07:08:09"},
      {"D", "Tuesday, 05 March 2024"},
      {"zzz", "+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(d.ToString(c.format, Inv()), c.text) << c.format;
  // SpecifyKind leaves the ticks alone, so the digits stay the same and only the ending changes:
  // an offset for Local, Z for Utc, nothing for Unspecified.
  EXPECT_EQ(DateTime::SpecifyKind(d, DateTimeKind::Local).ToString("o", Inv()),
            "2024-03-05T07:08:09.0101234+01:00");
  EXPECT_EQ(DateTime::SpecifyKind(d, DateTimeKind::Unspecified).ToString("o", Inv()),
            "2024-03-05T07:08:09.0101234");
  EXPECT_EQ(d.ToString("G", Culture::Get("en-US")), "3/5/2024 7:08:09 AM");
  EXPECT_EQ(d.ToString("D", Culture::Get("hu-HU")), "2024. m\xc3\xa1rcius 5., kedd");
  EXPECT_EQ(d.ToString("d", Culture::Get("hu-HU")), "2024. 03. 05.");
  // A placeholder without a format gives the same text as "G".
  EXPECT_EQ(eng::text::Format(Inv(), "{0:yyyy-MM-dd}|{0}", d), "2024-03-05|03/05/2024 07:08:09");
  // A lone unknown letter is refused as a standard format. Eight f's are one more than the seven
  // decimals that a tick of 100 ns can fill.
  EXPECT_THROW((void)d.ToString("q", Inv()), eng::FormatError);
  EXPECT_THROW((void)d.ToString("ffffffff", Inv()), eng::FormatError);
}

TEST(DateTime, TextRoundTripsThroughParse) {
  // At five hours behind UTC, the last moments of local year 9999 fall in the year 10000 in UTC.
  // Reading that text back must still give the same local ticks.
  eng::ManualDateClock clock(DateTime(2024, 1, 1, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
  DateTime values[] = {
      DateTime(2024, 3, 5, 7, 8, 9, 10, DateTimeKind::Utc).AddTicks(1234),
      DateTime(1, 1, 1, DateTimeKind::Local),
      DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Local),
      DateTime(2000, 2, 29, 12, 0, 0),
      DateTime::MaxValue,
  };
  for (const DateTime& v : values) {
    std::string o = v.ToString("o", Inv());
    // Parse has to find the form by itself, while ParseExact is told it. Both must restore every
    // tick and the kind.
    for (DateTime back : {DateTime::Parse(o, Inv()), DateTime::ParseExact(o, "o")}) {
      EXPECT_EQ(back.Ticks(), v.Ticks()) << o;
      EXPECT_EQ(back.Kind(), v.Kind()) << o;
    }
    // These two texts stop at whole seconds, so the part below a second is taken off the expected
    // value.
    EXPECT_EQ(DateTime::Parse(v.ToString(), Inv()), v.AddTicks(-(v.Ticks() % TimeSpan::TicksPerSecond)));
    EXPECT_EQ(DateTime::ParseExact(v.ToString("yyyyMMddHHmmss", Inv()), "yyyyMMddHHmmss"),
              v.AddTicks(-(v.Ticks() % TimeSpan::TicksPerSecond)));
  }
}

TEST(DateTime, ParseForms) {
  // Two rows depend on this clock. 10:20:30+01:00 is 09:20:30 UTC and so 11:20:30 at +2, and a
  // bare 10:30 gets the date 8 July.
  eng::ManualDateClock clock(DateTime(2024, 7, 8, 12, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
  // The two-digit year 99 is read as 1999, and 12:00 AM is midnight, so that row equals the plain
  // date.
  struct Case {
    const char* text;
    DateTime value;
    DateTimeKind kind;
  } cases[] = {
      {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
      {" 2024-03-05T10:20:30Z ", DateTime(2024, 3, 5, 10, 20, 30), DateTimeKind::Utc},
      {"2024-03-05 10:20:30.5", DateTime(2024, 3, 5, 10, 20, 30, 500), DateTimeKind::Unspecified},
      {"2024-03-05T10:20:30+01:00", DateTime(2024, 3, 5, 11, 20, 30), DateTimeKind::Local},  // to local (+2)
      {"03/05/2024", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
      {"3/5/2024 4:05:06 PM", DateTime(2024, 3, 5, 16, 5, 6), DateTimeKind::Unspecified},
      {"12/31/99 12:00 AM", DateTime(1999, 12, 31), DateTimeKind::Unspecified},
      {"Tue, 05 Mar 2024 07:08:09 GMT", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
      {"Tuesday, 05 March 2024", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
      {"10:30", DateTime(2024, 7, 8, 10, 30, 0), DateTimeKind::Unspecified},  // today (local)
  };
  for (const auto& c : cases) {
    DateTime r;
    ASSERT_TRUE(DateTime::TryParse(c.text, r, Inv())) << c.text;
    EXPECT_EQ(r, c.value) << c.text;
    EXPECT_EQ(r.Kind(), c.kind) << c.text;
  }
  EXPECT_EQ(DateTime::Parse("2024. 03. 05. 10:00:00", Culture::Get("hu-HU")), DateTime(2024, 3, 5, 10, 0, 0));
  for (const char* bad : {"", "2024-02-30", "2024-13-01", "13/13/2024", "10:61", "yesterday",
                          "2024-03-05T25:00", "2024-03-05 10:00 junk"}) {
    // TryParse reports by its return value what Parse raises, and the two must agree on each of
    // these texts.
    DateTime r;
    EXPECT_FALSE(DateTime::TryParse(bad, r, Inv())) << bad;
    EXPECT_THROW((void)DateTime::Parse(bad, Inv()), eng::FormatError) << bad;
  }
}

TEST(DateTime, ParseExactIsStrict) {
  EXPECT_EQ(DateTime::ParseExact("05/03/2024", "dd/MM/yyyy"), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime::ParseExact("5/3/2024 7:08", "d/M/yyyy H:mm"), DateTime(2024, 3, 5, 7, 8, 0));
  EXPECT_EQ(DateTime::ParseExact("2024-03-05T07:08:09.0101234", "yyyy-MM-ddTHH:mm:ss.fffffff"),
            DateTime(2024, 3, 5, 7, 8, 9, 10).AddTicks(1234));
  EXPECT_EQ(DateTime::ParseExact("07:08:09", "HH:mm:ss.FFF").Second(), 9);  // ".FFF" may be absent
  EXPECT_EQ(DateTime::ParseExact("05 March 2024", "dd MMMM yyyy"), DateTime(2024, 3, 5));
  // PM adds twelve hours to the 7 read by h.
  EXPECT_EQ(DateTime::ParseExact("7:08 PM", "h:mm tt").Hour(), 19);
  // Nothing is bent to fit: dd wants two digits, a trailing space counts, 13 digits cannot fill a
  // pattern of 14, 30 February is no date, and a dash does not match a slash.
  for (auto [text, format] :
       {std::pair{"5/03/2024", "dd/MM/yyyy"}, std::pair{"05/03/2024 ", "dd/MM/yyyy"},
        std::pair{"2024030507080", "yyyyMMddHHmmss"}, std::pair{"20240230000000", "yyyyMMddHHmmss"},
        std::pair{"05-03-2024", "dd/MM/yyyy"}}) {
    DateTime r;
    EXPECT_FALSE(DateTime::TryParseExact(text, format, r)) << text;
  }
  EXPECT_THROW((void)DateTime::ParseExact("x", "yyyy"), eng::FormatError);
}
