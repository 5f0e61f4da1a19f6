// The contact hot path's layer name, warm, beside the engine's own query in the same run (the
// ratio of the two ns per call), and the allocation-free ballistic batch. Both warm forms fail
// the run on any allocation.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/WarmMeasure.h"
#include "core/Extensions/PhysicsExtension.h"
#include "core/LayerHelper.h"
#include "engine/math/LayerMask.h"

namespace {

constexpr int kLayers = 32;
constexpr int kDeltas = 1000;

void NameLayers() {
  eng::LayerMask::SetLayerName(8, "Player");
  eng::LayerMask::SetLayerName(9, "Enemy");
  eng::LayerMask::SetLayerName(10, "Mineral");
  eng::LayerMask::SetLayerName(11, "ExchangeableMineral");
}

void BM_LayerHelperLayerToName(benchmark::State& state) {
  NameLayers();
  bench::MeasureWithoutAllocations(state, [] {
    for (int layer = 0; layer < kLayers; ++layer)
      benchmark::DoNotOptimize(vexa::LayerHelper::LayerToName(layer));
  });
  state.SetItemsProcessed(state.iterations() * kLayers);  // items: calls
}
BENCHMARK(BM_LayerHelperLayerToName);

void BM_EngineLayerToName(benchmark::State& state) {
  NameLayers();
  for (auto _ : state)
    for (int layer = 0; layer < kLayers; ++layer)
      benchmark::DoNotOptimize(eng::LayerMask::LayerToName(layer));
  state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_EngineLayerToName);

void BM_PositionAtTimeDeltaBatch(benchmark::State& state) {
  std::vector<float> deltas(kDeltas);
  for (int i = 0; i < kDeltas; ++i) deltas[i] = static_cast<float>(i) * 0.002f;
  std::vector<eng::Vector3> out(kDeltas);
  bench::MeasureWithoutAllocations(state, [&] {
    vexa::PhysicsExtension::PositionAtTimeDeltaNonAlloc(deltas, 12.f, {0.f, 1.f}, 0.6f, -9.81f, out, kDeltas);
    benchmark::DoNotOptimize(out.data());
  });
  state.SetItemsProcessed(state.iterations() * kDeltas);  // items: deltas
}
BENCHMARK(BM_PositionAtTimeDeltaBatch);

}  // namespace
