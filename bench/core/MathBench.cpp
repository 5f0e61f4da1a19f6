// Mesh building and the vector helpers. A warm VertexHelper must refill and combine without
// touching the heap (the run fails on any allocation); the vector helpers are measured beside
// the bare engine operators doing the same arithmetic, for the ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/WarmMeasure.h"
#include "core/Extensions/Vector3Extension.h"
#include "core/VertexHelper.h"

namespace {

// Fill gives both mesh benchmarks the same geometry, and Points gives both vector benchmarks the
// same input, so the results within each pair are comparable. The mesh helpers are created outside
// the measured body, so storage grown in one pass can serve the next. The vector loops are only
// timed, and restart their sum on each iteration.
constexpr int kVertices = 1000;

void Fill(vexa::VertexHelper& vh) {
  for (int i = 0; i < kVertices; ++i) {
    const float x = static_cast<float>(i);
    vh.AddVertFast({x, x * 0.5f, 0.f}, {x, 1.f});
  }
  // Testing i + 2 keeps the last index inside the mesh: with 1000 vertices the last triangle is
  // 996, 997, 998, which makes 333 triangles and leaves vertex 999 unused.
  for (int i = 0; i + 2 < kVertices; i += 3) vh.AddTriangle(i, i + 1, i + 2);
}

void BM_VertexHelperRefill(benchmark::State& state) {
  vexa::VertexHelper vh;
  bench::MeasureWithoutAllocations(state, [&vh] {
    vh.SoftClear();
    Fill(vh);
    benchmark::DoNotOptimize(vh.m_Positions->Buffer->data());
  });
  state.SetItemsProcessed(state.iterations() * kVertices);  // items: vertices
}
BENCHMARK(BM_VertexHelperRefill);

void BM_VertexHelperCombine(benchmark::State& state) {
  vexa::VertexHelper target;
  vexa::VertexHelper source;
  Fill(source);
  bench::MeasureWithoutAllocations(state, [&] {
    // Without this, every pass would stack another 2000 vertices on the target, and its growing
    // lists would allocate.
    target.SoftClear();
    target.Combine(source);
    target.Combine(source);
    benchmark::DoNotOptimize(target.m_Indicies->Buffer->data());
  });
  state.SetItemsProcessed(state.iterations() * 2 * kVertices);
}
BENCHMARK(BM_VertexHelperCombine);

std::vector<eng::Vector3> Points() {
  std::vector<eng::Vector3> points;
  for (int i = 0; i < kVertices; ++i) points.emplace_back(static_cast<float>(i), 1.f, 2.f);
  return points;
}

void BM_Vector3ExtensionAddLerp(benchmark::State& state) {
  const std::vector<eng::Vector3> points = Points();
  for (auto _ : state) {
    eng::Vector3 sum{};
    for (const eng::Vector3& p : points) {
      sum = vexa::Vector3Extension::Add(sum, eng::Vector2{p.x, p.y});
      sum = vexa::Vector3Extension::Lerp(sum, p, 0.25f);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_Vector3ExtensionAddLerp);

void BM_EngineOperatorsAddLerp(benchmark::State& state) {
  const std::vector<eng::Vector3> points = Points();
  for (auto _ : state) {
    eng::Vector3 sum{};
    for (const eng::Vector3& p : points) {
      // The zero z matches adding a Vector2 in the loop above. For x, points 0, 1 and 2 give 0, 1,
      // then 3 lerped to 2.75.
      sum = sum + eng::Vector3{p.x, p.y, 0.f};
      sum = eng::Vector3::LerpUnclamped(sum, p, 0.25f);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_EngineOperatorsAddLerp);

}  // namespace
