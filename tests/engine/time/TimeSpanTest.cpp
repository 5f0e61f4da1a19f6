/*
 * Checks TimeSpan as a signed count of 100 ns ticks: how it splits into components, where it
 * overflows, and how it is printed and read. The constructor takes two to five components, with
 * days in front once there are four. The parsing test feeds on ToString, so a change to the
 * constant form has to be made on both sides.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/time/TimeSpan.h"

using eng::TimeSpan;

TEST(TimeSpan, ComponentsAndTotals) {
  TimeSpan t(1, 3, 4, 5, 678);  // 1 day 03:04:05.678
  EXPECT_EQ(t.Days(), 1);
  EXPECT_EQ(t.Hours(), 3);
  EXPECT_EQ(t.Minutes(), 4);
  EXPECT_EQ(t.Seconds(), 5);
  EXPECT_EQ(t.Milliseconds(), 678);
  EXPECT_DOUBLE_EQ(t.TotalHours(), 27 + 4 / 60.0 + 5.678 / 3600.0);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalHours(), 1.5);  // components may overflow their range
  EXPECT_EQ(TimeSpan(0, 90, 0).Hours(), 1);
  EXPECT_EQ(TimeSpan(0, 90, 0).Minutes(), 30);

  // The sign goes to each component, so -2:30:15 reads as -2 and -30 and not as -3 hours with 30
  // minutes added.
  TimeSpan neg = -TimeSpan(2, 30, 15);
  EXPECT_EQ(neg.Hours(), -2);
  EXPECT_EQ(neg.Minutes(), -30);
  EXPECT_EQ(neg.Duration(), TimeSpan(2, 30, 15));
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  // A millisecond is 10,000 ticks, so this is half a tick, and it goes up to 1.
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);  // rounds to the nearest tick
  EXPECT_EQ(TimeSpan::FromDays(1) - TimeSpan::FromHours(1), TimeSpan(23, 0, 0));
  EXPECT_LT(TimeSpan::FromMinutes(1), TimeSpan::FromSeconds(61));
}

TEST(TimeSpan, OverflowAndBadInputRaise) {
  EXPECT_THROW((void)(TimeSpan::MaxValue + TimeSpan(1)), eng::Overflow);
  // The lowest value has no positive counterpart, since the range reaches one tick further below
  // zero than above it.
  EXPECT_THROW((void)(-TimeSpan::MinValue), eng::Overflow);
  EXPECT_THROW((void)TimeSpan::FromDays(1e20), eng::Overflow);
  // NaN is a bad argument and not an overflow, so it has its own exception type.
  EXPECT_THROW((void)TimeSpan::FromSeconds(NAN), eng::ArgumentError);
  EXPECT_THROW((void)TimeSpan(INT32_MAX, INT32_MAX, 0, 0, 0), eng::ArgumentOutOfRange);
}

TEST(TimeSpan, TextFormats) {
  // An empty format means the constant form, which prints seven decimals only when there is a
  // fraction. In the row with 60 ms, ff keeps hundredths of a second and gives 06.
  struct Case {
    TimeSpan span;
    const char* format;
    const char* text;
  } cases[] = {
      {TimeSpan(1, 2, 3), "", "01:02:03"},
      {TimeSpan(3, 1, 2, 3, 0), "c", "3.01:02:03"},
      {TimeSpan(0, 0, 0, 1, 500), "c", "00:00:01.5000000"},
      {-TimeSpan(0, 0, 0, 1, 500), "c", "-00:00:01.5000000"},
      {TimeSpan(0, 1, 2, 3, 500), "g", "1:02:03.5"},
      {TimeSpan(2, 1, 2, 3, 0), "G", "2:01:02:03.0000000"},
      {TimeSpan(0, 0, 5, 7, 0), "mm\\:ss", "05:07"},
      {TimeSpan(2, 3, 4, 5, 60), "d'd 'hh'h 'ff", "2d 03h 06"},
      {TimeSpan::MinValue, "c", "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.span.ToString(c.format, eng::Culture::Invariant()), c.text) << c.text;
  // The decimal sign comes from the culture, here a comma.
  EXPECT_EQ(TimeSpan(0, 1, 2, 3, 500).ToString("g", eng::Culture::Get("hu-HU")), "1:02:03,5");
  EXPECT_EQ(eng::text::Format(eng::Culture::Invariant(), "[{0}]", TimeSpan(0, 0, 42)), "[00:00:42]");
  EXPECT_THROW((void)TimeSpan(1).ToString("hh:mm"), eng::FormatError);  // ':' must be escaped
  EXPECT_THROW((void)TimeSpan(1).ToString("x"), eng::FormatError);
}

TEST(TimeSpan, ParseRoundTripsTheConstantForm) {
  // MinValue is the hard one: its size without the sign is a tick more than MaxValue, so building
  // the positive number first would overflow.
  for (TimeSpan t : {TimeSpan(), TimeSpan(1, 2, 3), TimeSpan(3, 1, 2, 3, 456), -TimeSpan(0, 0, 0, 0, 1),
                     TimeSpan::MaxValue, TimeSpan::MinValue, TimeSpan(12345)}) {
    EXPECT_EQ(TimeSpan::Parse(t.ToString()), t) << t.ToString();
  }
  EXPECT_EQ(TimeSpan::Parse(" 10:30 "), TimeSpan(10, 30, 0));
  // A number alone counts days, two fields are hours and minutes, and a fourth field adds days in
  // front.
  EXPECT_EQ(TimeSpan::Parse("2"), TimeSpan(2, 0, 0, 0));
  EXPECT_EQ(TimeSpan::Parse("1:02:03:04"), TimeSpan(1, 2, 3, 4));
  // Text is stricter than the constructor: 90 minutes may be passed as a number, but "10:60" is
  // refused. A day count beyond the range is a FormatError here and not an Overflow.
  for (const char* bad :
       {"", "abc", "24:00", "10:60", "1.02", "10:30:", "1:2:3.12345678", "99999999999999"}) {
    TimeSpan r;
    EXPECT_FALSE(TimeSpan::TryParse(bad, r)) << bad;
    EXPECT_THROW((void)TimeSpan::Parse(bad), eng::FormatError) << bad;
  }
}
