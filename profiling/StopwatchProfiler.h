#pragma once
// A named, nestable profiler: a section's self time excludes the time of the profilers started
// inside it. Profilers share one stack, whose bottom entry is none. Each Stop must follow a
// Start; a Scope guard stops on leaving.
#include <cstdint>
#include <vector>

#include "engine/platform/Stopwatch.h"

namespace vexa {

class StopwatchProfiler {
 public:
  StopwatchProfiler() = default;
  StopwatchProfiler(const StopwatchProfiler&) = delete;
  StopwatchProfiler& operator=(const StopwatchProfiler&) = delete;

  // The shared stack; its bottom entry is null.
  static std::vector<StopwatchProfiler*>& ProfilerStack();

  [[nodiscard]] int32_t NumberOfCalls() const { return numberOfCalls_; }
  [[nodiscard]] double ElapsedMilliseconds() const {
    return static_cast<double>(stopwatch_.ElapsedNanoseconds()) / 1e6;
  }
  [[nodiscard]] double ElapsedMillisecondsSelf() const {
    return ElapsedMilliseconds() - childrenElapsedMilliseconds;
  }

  void Start();
  void Stop();
  void ForceStop();
  void Reset();
  // Disposing is Stop().
  void Dispose() { Stop(); }

  // Starts on construction, stops on leaving the scope.
  class Scope {
   public:
    explicit Scope(StopwatchProfiler* profiler) : profiler_(profiler) {
      if (profiler_) profiler_->Start();
    }
    ~Scope() {
      if (profiler_) profiler_->Stop();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StopwatchProfiler* profiler_;
  };

  int32_t nestingLevel = 0;
  double childrenElapsedMilliseconds = 0.0;
  double lastElapsedMilliseconds = 0.0;

 private:
  eng::Stopwatch stopwatch_;
  int32_t numberOfCalls_ = 0;
};

}  // namespace vexa
