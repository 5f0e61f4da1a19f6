// A nested start/stop pair through the named profilers against a bare stopwatch pair in the same
// run; once the names exist the profilers must not allocate (the run fails on any).
#include <benchmark/benchmark.h>

#include "bench/support/WarmMeasure.h"
#include "engine/platform/Stopwatch.h"
#include "profiling/ProfilerFactory.h"

namespace {

void BM_ProfilerNestedPairByName(benchmark::State& state) {
  const std::string outer = "outer";
  const std::string inner = "inner";
  bench::MeasureWithoutAllocations(
      state,
      [&] {
        vexa::ProfilerFactory::GetAndStartProfiler(outer);
        vexa::ProfilerFactory::GetAndStartProfiler(inner);
        vexa::ProfilerFactory::StopProfiler(inner);
        vexa::ProfilerFactory::StopProfiler(outer);
      },
      "a named profiler allocated");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfilerNestedPairByName);

void BM_BareStopwatchNestedPair(benchmark::State& state) {
  eng::Stopwatch outer;
  eng::Stopwatch inner;
  for (auto _ : state) {
    outer.Start();
    inner.Start();
    inner.Stop();
    outer.Stop();
    benchmark::DoNotOptimize(outer.ElapsedNanoseconds());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareStopwatchNestedPair);

}  // namespace
