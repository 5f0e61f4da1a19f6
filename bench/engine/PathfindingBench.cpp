// The level manager's grid: 390 × 48 nodes of 0.3 m (the motherships 120 m apart), scanned
// over 500 box colliders (milliseconds per scan), then a path query from one end of the
// level to the other (microseconds per query). Allocations per scan and per query are counted.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/AllocationCounter.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/Pathfinding.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/World.h"

namespace {

constexpr int kColliders = 500;

struct Level {
  eng::World world;
  eng::GridGraph* grid = nullptr;

  Level() {
    grid = &eng::Pathfinding::active().AddGridGraph();
    grid->is2D = true;
    grid->cutCorners = false;
    grid->collision.diameter = 1.2f;
    grid->SetDimensions(static_cast<int>(std::nearbyint(120.f / 0.3f)) - 10, 48, 0.3f);
    grid->SetCenter({50.f, 0.f, 0.f});
    // Rocks of 0.3 to 1.5 m over the level, seeded so every run is the same.
    eng::Random random(7);
    for (int i = 0; i < kColliders; ++i) {
      const float x = random.Range(-8.f, 108.f);
      const float y = random.Range(-6.f, 6.f);
      const float w = random.Range(0.3f, 1.5f);
      const float h = random.Range(0.3f, 1.5f);
      auto rock = world.CreateObject("Rock");
      rock->transform()->SetPosition({x, y, 0.f});
      rock->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {w, h}});
    }
    world.Frame(0.02f);
  }
};

void BM_ScanLevelGrid(benchmark::State& state) {
  Level level;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    level.grid->Scan();
    benchmark::ClobberMemory();
  }
  state.counters["allocations"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScanLevelGrid)->Unit(benchmark::kMillisecond);

void BM_PathAcrossLevel(benchmark::State& state) {
  Level level;
  level.grid->Scan();
  const eng::Vector3 start{-8.f, 0.f, 0.f};
  const eng::Vector3 end{108.f, 0.f, 0.f};
  size_t nodes = level.grid->FindPath(start, end).nodes.size();
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    eng::Path path = level.grid->FindPath(start, end);
    benchmark::DoNotOptimize(path.nodes.data());
    nodes = path.nodes.size();
  }
  state.counters["allocations"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["path_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_PathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
