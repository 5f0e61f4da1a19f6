#pragma once
// Runs `body` once to warm up, then measures it, reports the allocations per iteration and
// fails the run on any: for code that must not touch the heap once warm.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

namespace bench {

template <typename Body>
void MeasureWithoutAllocations(benchmark::State& state, Body&& body,
                               const char* failure = "a warm run allocated") {
  body();
  const long before = AllocationCount();
  for (auto _ : state) body();
  const long allocations = AllocationCount() - before;
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError(failure);
}

}  // namespace bench
