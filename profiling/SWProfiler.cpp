/*
 * Times code with one stopwatch and folds each reading into running statistics. A measurement is a
 * Start and Stop pair or one Measure call; both restart the watch, so readings stay separate.
 */
#include "profiling/SWProfiler.h"

#include <algorithm>
#include <limits>

#include "engine/text/Format.h"

namespace vexa {

void SWProfiler::ResetStatistics() {
  Avg = 0.f;
  Total = 0;
  TotalFrames = 0;
  Last = 0;
  // Opposite extremes let the first reading replace both: a first 40 makes Min and Max 40.
  Min = std::numeric_limits<int64_t>::max();
  Max = std::numeric_limits<int64_t>::min();
}

void SWProfiler::Start() { stopwatch_.Restart(); }

void SWProfiler::Stop() {
  stopwatch_.Stop();
  CollectInformation();
}

void SWProfiler::Measure(const std::function<void()>& action) {
  stopwatch_.Restart();
  // If the action throws, nothing is recorded.
  action();
  stopwatch_.Stop();
  CollectInformation();
}

// Each call counts as one more frame, even when the watch has not run again.
void SWProfiler::CollectInformation() {
  const int64_t t = stopwatch_.ElapsedTicks();
  Last = t;
  Total += t;
  TotalFrames += 1;
  Min = std::min(Min, t);
  Max = std::max(Max, t);
  Avg = static_cast<float>(Total) / static_cast<float>(TotalFrames);
}

std::string SWProfiler::ToString() const {
  return "Last: " + eng::text::ToString(Last) + " | Min: " + eng::text::ToString(Min) +
         " | Max: " + eng::text::ToString(Max) + " | AVG: " + eng::text::ToString(Avg) +
         " | Total: " + eng::text::ToString(Total) + " | Frames: " + eng::text::ToString(TotalFrames);
}

}  // namespace vexa
