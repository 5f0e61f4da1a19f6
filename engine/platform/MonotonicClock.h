#pragma once
// The engine's monotonic clock for stopwatches and profilers. Real (steady) by default; tests
// switch it to manual and advance it, so nothing ever sleeps.
#include <cstdint>

namespace eng {

class MonotonicClock {
 public:
  [[nodiscard]] int64_t NowNanoseconds() const;

  // Manual mode starts at startNanoseconds and moves only by Advance.
  void UseManual(int64_t startNanoseconds = 0);
  void UseReal() { manual_ = false; }
  [[nodiscard]] bool isManual() const { return manual_; }
  // Only in manual mode; negative steps are refused (the clock is monotonic).
  void Advance(double seconds);
  void AdvanceNanoseconds(int64_t nanoseconds);

 private:
  bool manual_ = false;
  int64_t manualNow_ = 0;
};

}  // namespace eng
