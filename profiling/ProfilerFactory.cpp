/*
 * Keeps a process-wide registry of named profilers, starts and stops them, and logs a sorted
 * report. A vector owns the profilers and a dictionary maps names to bare pointers into it, so the
 * two must be filled and cleared together. Started profilers also sit on StopwatchProfiler's
 * shared stack, which the unnamed StopProfiler reads.
 */
#include "profiling/ProfilerFactory.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/VexaLogger.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"

namespace vexa::ProfilerFactory {

namespace {
// Owns the profilers; the dictionary hands out stable pointers to them.
std::vector<std::unique_ptr<StopwatchProfiler>>& Owned() {
  static std::vector<std::unique_ptr<StopwatchProfiler>> owned;
  return owned;
}
}  // namespace

eng::Dictionary<std::string, StopwatchProfiler*>& profilers() {
  static eng::Dictionary<std::string, StopwatchProfiler*> map;
  return map;
}

StopwatchProfiler* GetProfiler(const std::string& name) {
  if (DoNotProfile) return nullptr;
  StopwatchProfiler* found = nullptr;
  if (profilers().TryGetValue(name, found)) return found;
  // Growing the vector moves the unique_ptrs, not the profilers, so pointers handed out earlier
  // stay valid.
  Owned().push_back(std::make_unique<StopwatchProfiler>());
  StopwatchProfiler* made = Owned().back().get();
  profilers().Add(name, made);
  return made;
}

StopwatchProfiler* GetAndStartProfiler(const std::string& name) {
  if (DoNotProfile) return nullptr;
  StopwatchProfiler* profiler = GetProfiler(name);
  profiler->Start();
  return profiler;
}

void StopProfiler() {
  if (StopwatchProfiler* top = StopwatchProfiler::ProfilerStack().back()) top->Stop();
}

void StopProfiler(const std::string& name) {
  if (DoNotProfile) return;
  GetProfiler(name)->Stop();
}

void DumpProfilerInfo(float threshold, bool reset) {
  std::vector<std::pair<std::string, StopwatchProfiler*>> list;
  for (const auto& [name, profiler] : profilers()) {
    // Clocks are halted before the sort, so totals hold still while they are compared and printed.
    profiler->ForceStop();
    list.emplace_back(name, profiler);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.second->ElapsedMilliseconds() < b.second->ElapsedMilliseconds();
  });
  double sum = 0.0;
  for (const auto& [name, profiler] : list) {
    const double total = profiler->ElapsedMilliseconds();
    // With a total of 12 ms, 5 ms of it in children, self is 7 ms; over 4 calls the averages are 3
    // and 1.75.
    const double self = total - profiler->childrenElapsedMilliseconds;
    // Adding self times instead of totals counts nested time once. Profilers below the threshold
    // are included too.
    sum += self;
    const int32_t calls = profiler->NumberOfCalls();
    if (self > threshold && calls > 0) {
      VexaLogger::LogFormat(LogFormat, name, total, eng::text::ToString(self, "0.00"), calls,
                            total / static_cast<double>(calls),
                            eng::text::ToString(self / static_cast<double>(calls), "0.00"));
    }
    if (reset) profiler->Reset();
  }
  if (sum > threshold) VexaLogger::Log("Full stopwatch measured(ms): " + eng::text::ToString(sum));
}

void ResetForTests() {
  profilers().Clear();
  Owned().clear();
  auto& stack = StopwatchProfiler::ProfilerStack();
  // The null bottom entry must stay: StopProfiler and StopwatchProfiler read back() without
  // testing for an empty stack.
  stack.assign(1, nullptr);
}

}  // namespace vexa::ProfilerFactory
