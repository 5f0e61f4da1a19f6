#pragma once
// Running statistics of one stopwatch, in stopwatch ticks. Call ResetStatistics before the first
// measurement: until then Min stays 0.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/Stopwatch.h"

namespace vexa {

class SWProfiler {
 public:
  int64_t Min = 0;
  int64_t Max = 0;
  float Avg = 0.f;
  int64_t Last = 0;
  int64_t Total = 0;
  int64_t TotalFrames = 0;

  void ResetStatistics();
  void Start();
  void Stop();
  void Measure(const std::function<void()>& action);
  void CollectInformation();
  // "Last: n | Min: n | Max: n | AVG: x | Total: n | Frames: n".
  [[nodiscard]] std::string ToString() const;

 private:
  eng::Stopwatch stopwatch_;
};

}  // namespace vexa
