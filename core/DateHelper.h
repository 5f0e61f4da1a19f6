#pragma once
// UTC time stamps and clock texts, duration texts, and conversions between date ticks (100 ns
// since 0001-01-01) and epoch milliseconds. "Now" is the engine's injectable date clock.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace vexa::DateHelper {

inline constexpr std::string_view TimeStampFormat = "yyyyMMddHHmmss";
inline constexpr int64_t SecondToTick = 10000000;
inline constexpr float TickToSecond = 1e-7f;

[[nodiscard]] int64_t GetCurrentUTCTimeTicks();
// "yyyyMMddHHmmss" (14 digits).
[[nodiscard]] std::string GetTimeStamp();
// "yyyy_MM_dd_HH_mm_ss".
[[nodiscard]] std::string GetPathFormatted();
// "yyyy-MM-dd HH:mm:ss", now or of the given date-time.
[[nodiscard]] std::string GetFormattedTime();
[[nodiscard]] std::string GetFormattedTime(eng::DateTime time);
// The current UTC date ticks as decimal text.
[[nodiscard]] std::string GetRealTime();

// Hours (days included), minutes and seconds as h:mm:ss with at least two hour digits: 27:04:05,
// 123:00:09. Built in the shared FastString (main thread only). Durations below 1000 hours and
// not negative.
[[nodiscard]] std::string GetFormattedTime(eng::TimeSpan ts);
// The minute and second components as "05:07".
[[nodiscard]] std::string GetTimeInMinSec(eng::TimeSpan ts);

// 0 when nothing is processed yet; else the time per item times the items left (integer maths).
[[nodiscard]] int64_t CalculateRemainingTime(int64_t timeElapsed, int32_t processedCount, int32_t maxCount);

// Milliseconds since 1970-01-01 00:00 of the date-time's own ticks, whatever zone it stands for.
[[nodiscard]] int64_t ToEpochTime(eng::DateTime dateTime);
[[nodiscard]] int64_t ToEpochTime(int64_t ticks);
// The date-time (no zone attached) of epoch milliseconds.
[[nodiscard]] eng::DateTime EpochToTime(int64_t time);

}  // namespace vexa::DateHelper
