/*
 * Formats UTC clock readings, date-times and durations as text, and converts between date ticks
 * and epoch milliseconds. The date patterns go through the invariant culture, so the text does not
 * vary with the locale. Only the hours-minutes-seconds duration text uses shared state, the
 * FastString.
 */
#include "core/DateHelper.h"

#include "core/FastString.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"

namespace vexa::DateHelper {

namespace {

std::string UtcNowText(std::string_view format) {
  return eng::DateTime::UtcNow().ToString(format, eng::Culture::Invariant());
}

// Takes 0 to 99 only, as each digit becomes one character: 7 gives "07".
void AppendTwoDigits(FastString& text, int32_t value) {
  text.Append(static_cast<char>('0' + value / 10)).Append(static_cast<char>('0' + value % 10));
}

}  // namespace

int64_t GetCurrentUTCTimeTicks() { return eng::DateTime::UtcNow().Ticks(); }

std::string GetTimeStamp() { return UtcNowText(TimeStampFormat); }
std::string GetPathFormatted() { return UtcNowText("yyyy_MM_dd_HH_mm_ss"); }
std::string GetFormattedTime() { return UtcNowText("yyyy-MM-dd HH:mm:ss"); }
std::string GetFormattedTime(eng::DateTime time) {
  return time.ToString("yyyy-MM-dd HH:mm:ss", eng::Culture::Invariant());
}

std::string GetRealTime() { return std::to_string(GetCurrentUTCTimeTicks()); }

std::string GetFormattedTime(eng::TimeSpan ts) {
  FastString& text = FastString::Get();
  int32_t h = ts.Days() * 24 + ts.Hours();
  // 123 hours write '1' here and leave 23 for the two-digit step.
  if (h >= 100) {
    text.Append(static_cast<char>('0' + h / 100));
    h %= 100;
  }
  AppendTwoDigits(text, h);
  text.Append(':');
  AppendTwoDigits(text, ts.Minutes());
  text.Append(':');
  AppendTwoDigits(text, ts.Seconds());
  return text.ToString();
}

// Whole hours are dropped: 1:05:07 gives "05:07".
std::string GetTimeInMinSec(eng::TimeSpan ts) {
  return eng::text::Format("{0:D2}:{1:D2}", ts.Minutes(), ts.Seconds());
}

// Dividing first loses the remainder: 1000 elapsed for 3 of 10 items gives 333 * 7 = 2331.
int64_t CalculateRemainingTime(int64_t timeElapsed, int32_t processedCount, int32_t maxCount) {
  if (processedCount == 0) return 0;
  return eng::Div(timeElapsed, static_cast<int64_t>(processedCount)) *
         (static_cast<int64_t>(maxCount) - processedCount);
}

int64_t ToEpochTime(eng::DateTime dateTime) { return ToEpochTime(dateTime.Ticks()); }
// Ticks below a whole millisecond are cut off, so EpochToTime restores a date only to the
// millisecond.
int64_t ToEpochTime(int64_t ticks) { return ticks / 10000 - 62135596800000; }

eng::DateTime EpochToTime(int64_t time) { return eng::DateTime(time * 10000 + 621355968000000000); }

}  // namespace vexa::DateHelper
