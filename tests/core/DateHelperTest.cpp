/*
 * Checks the date texts, tick counts and epoch conversions of DateHelper against fixed inputs. The
 * calls that read the current time run under a manual clock held in scope, so they give known
 * results. The duration and epoch tests need no clock, since they work from their arguments alone.
 */
#include <gtest/gtest.h>

#include "core/DateHelper.h"
#include "engine/time/DateClock.h"

using namespace vexa;

// The clock's local offset is five and a half hours, so a local reading of the first case would
// show 12:38:09 instead of 07:08:09. The year 1 case pins the padding of the year to four digits.
TEST(DateHelper, StampsOfTheInjectedClock) {
  struct Case {
    eng::DateTime now;
    const char *stamp, *path, *formatted;
  } cases[] = {
      {eng::DateTime(2024, 3, 5, 7, 8, 9, eng::DateTimeKind::Utc), "20240305070809", "2024_03_05_07_08_09",
       "2024-03-05 07:08:09"},
      {eng::DateTime(1999, 12, 31, 23, 59, 59, eng::DateTimeKind::Utc), "19991231235959",
       "1999_12_31_23_59_59", "1999-12-31 23:59:59"},
      {eng::DateTime(1, 1, 1, 0, 0, 0, eng::DateTimeKind::Utc), "00010101000000", "0001_01_01_00_00_00",
       "0001-01-01 00:00:00"},
  };
  for (const Case& c : cases) {
    // A local offset must not leak into the UTC texts.
    eng::ManualDateClock clock(c.now, eng::TimeSpan(5, 30, 0));
    EXPECT_EQ(DateHelper::GetTimeStamp(), c.stamp);
    EXPECT_EQ(DateHelper::GetPathFormatted(), c.path);
    EXPECT_EQ(DateHelper::GetFormattedTime(), c.formatted);
    EXPECT_EQ(DateHelper::GetFormattedTime(c.now), c.formatted);
    EXPECT_EQ(DateHelper::GetCurrentUTCTimeTicks(), c.now.Ticks());
    EXPECT_EQ(DateHelper::GetRealTime(), std::to_string(c.now.Ticks()));
  }
}

// Days and hours are folded into one hour count that may pass two digits: 2 days and 3 hours give
// 51. The short form drops the hours altogether.
TEST(DateHelper, DurationTexts) {
  struct Case {
    eng::TimeSpan span;
    const char *hms, *minSec;
  } cases[] = {
      {eng::TimeSpan(27, 4, 5), "27:04:05", "04:05"},     {eng::TimeSpan(123, 0, 9), "123:00:09", "00:09"},
      {eng::TimeSpan(0, 0, 0), "00:00:00", "00:00"},      {eng::TimeSpan(2, 3, 4, 5), "51:04:05", "04:05"},
      {eng::TimeSpan(999, 59, 59), "999:59:59", "59:59"}, {eng::TimeSpan(0, 5, 7), "00:05:07", "05:07"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateHelper::GetFormattedTime(c.span), c.hms);
    EXPECT_EQ(DateHelper::GetTimeInMinSec(c.span), c.minSec);
  }
}

TEST(DateHelper, RemainingTimeAndEpochConversions) {
  // Four of ten items took 100, so each took 25 and the six left need 150.
  EXPECT_EQ(DateHelper::CalculateRemainingTime(100, 4, 10), 150);
  // With nothing done there is no time per item to divide out, and the result is 0.
  EXPECT_EQ(DateHelper::CalculateRemainingTime(100, 0, 10), 0);
  // 10 / 3 is cut to 3, and 3 * 6 gives 18 rather than 20.
  EXPECT_EQ(DateHelper::CalculateRemainingTime(10, 3, 9), 18) << "integer time per item";

  const eng::DateTime epoch(1970, 1, 1, eng::DateTimeKind::Utc);
  EXPECT_EQ(DateHelper::ToEpochTime(epoch), 0);
  EXPECT_EQ(DateHelper::EpochToTime(0), epoch);
  // Equality ignores the kind, as the check above shows, so the kind needs a check of its own.
  EXPECT_EQ(DateHelper::EpochToTime(0).Kind(), eng::DateTimeKind::Unspecified);
  const eng::DateTime later(2024, 3, 5, 7, 8, 9, 250);
  // Epoch time counts milliseconds, so the 250 ends up in the last three digits; no local offset
  // is applied.
  EXPECT_EQ(DateHelper::ToEpochTime(later), 1709622489250);
  EXPECT_EQ(DateHelper::ToEpochTime(later.Ticks()), 1709622489250);
  EXPECT_EQ(DateHelper::EpochToTime(1709622489250), later);
  EXPECT_EQ(DateHelper::TickToSecond, 1e-7f);
  EXPECT_EQ(DateHelper::SecondToTick, 10000000);
}
