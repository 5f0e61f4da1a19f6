#pragma once
// Named profilers, created on first request and kept for the process, and their report.
#include <string>

#include "engine/containers/Dictionary.h"
#include "profiling/StopwatchProfiler.h"

namespace vexa::ProfilerFactory {

inline constexpr bool DoNotProfile = false;
inline constexpr const char* LogFormat =
    "Profiler {0} - Total: {1}ms | Self - {2}ms | Number of calls - {3} | Avg: {4}ms | Self - {5}ms";

[[nodiscard]] eng::Dictionary<std::string, StopwatchProfiler*>& profilers();

// Null when DoNotProfile.
StopwatchProfiler* GetProfiler(const std::string& name);
StopwatchProfiler* GetAndStartProfiler(const std::string& name);
// Stops the profiler on top of the shared stack, when there is one.
void StopProfiler();
void StopProfiler(const std::string& name);
// Force-stops every profiler, logs those whose self time exceeds threshold and that were called
// (smallest total first, stable), resets each when asked, then the sum of self times.
void DumpProfilerInfo(float threshold = 0.f, bool reset = true);

// Test reset: forgets every profiler and empties the stack.
void ResetForTests();

}  // namespace vexa::ProfilerFactory
