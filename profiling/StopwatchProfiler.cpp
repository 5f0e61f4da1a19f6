/*
 * Measures nested sections on a shared stack: the outermost Stop pops the profiler and credits its
 * time to the one below as child time. Re-entering a running profiler only deepens nestingLevel,
 * so its clock runs once.
 */
#include "profiling/StopwatchProfiler.h"

namespace vexa {

std::vector<StopwatchProfiler*>& StopwatchProfiler::ProfilerStack() {
  static std::vector<StopwatchProfiler*> stack{nullptr};
  return stack;
}

void StopwatchProfiler::Start() {
  auto& stack = ProfilerStack();
  if (stack.back() != this) stack.push_back(this);
  const int32_t before = nestingLevel;
  ++nestingLevel;
  ++numberOfCalls_;
  if (before == 0) stopwatch_.Start();
}

void StopwatchProfiler::Stop() {
  if (nestingLevel == 1) {
    stopwatch_.Stop();
    auto& stack = ProfilerStack();
    // The none entry at the bottom is never popped.
    if (stack.size() > 1 && stack.back() == this) stack.pop_back();
    StopwatchProfiler* parent = stack.back();
    if (parent && parent != this) {
      // The watch accumulates over runs, so only the growth is credited: 30 ms now against 20 ms
      // at the last stop adds 10.
      parent->childrenElapsedMilliseconds += ElapsedMilliseconds() - lastElapsedMilliseconds;
    }
    lastElapsedMilliseconds = ElapsedMilliseconds();
  }
  --nestingLevel;
}

void StopwatchProfiler::ForceStop() {
  // Unlike Reset this keeps times and calls; neither touches the stack.
  stopwatch_.Stop();
  nestingLevel = 0;
}

void StopwatchProfiler::Reset() {
  stopwatch_.Reset();
  nestingLevel = 0;
  childrenElapsedMilliseconds = 0.0;
  lastElapsedMilliseconds = 0.0;
  numberOfCalls_ = 0;
}

}  // namespace vexa
