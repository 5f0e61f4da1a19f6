// Warm reusable lists must not touch the heap: adding and clearing 1,000 elements in a warm
// BufferedList or a warm pooled list counts every allocation and fails the run on any.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench/support/WarmMeasure.h"
#include "core/BufferedList.h"
#include "core/BufferedListPool.h"
#include "core/ListPool.h"

namespace {

constexpr int kElements = 1000;

using bench::MeasureWithoutAllocations;

void BM_WarmBufferedListAddClear(benchmark::State& state) {
  vexa::BufferedList<int> list;
  MeasureWithoutAllocations(state, [&list] {
    for (int i = 0; i < kElements; ++i) list.Add(i);
    benchmark::DoNotOptimize(list.Buffer->data());
    list.Clear();
  });
}
BENCHMARK(BM_WarmBufferedListAddClear);

void BM_WarmListPoolAddRelease(benchmark::State& state) {
  MeasureWithoutAllocations(state, [] {
    auto list = vexa::ListPool<int>::Get();
    for (int i = 0; i < kElements; ++i) list->push_back(i);
    benchmark::DoNotOptimize(list->data());
    vexa::ListPool<int>::Release(list);
  });
}
BENCHMARK(BM_WarmListPoolAddRelease);

void BM_WarmBufferedListPoolAddRelease(benchmark::State& state) {
  MeasureWithoutAllocations(state, [] {
    auto list = vexa::BufferedListPool<int>::Get();
    for (int i = 0; i < kElements; ++i) list->Add(i);
    benchmark::DoNotOptimize(list->Buffer->data());
    vexa::BufferedListPool<int>::Release(list);
  });
}
BENCHMARK(BM_WarmBufferedListPoolAddRelease);

}  // namespace
