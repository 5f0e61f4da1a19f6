// One frame of a world with 10,000 active components: overriding Tick, or overriding no step.
// The per-component counter shows the cost of one component per frame; the world whose
// components override nothing must not pay per component.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

namespace {

constexpr int kComponents = 10000;

class Ticking : public eng::Behaviour {
 public:
  int ticks = 0;

 protected:
  void Tick() override { ++ticks; }
};

class Idle : public eng::Behaviour {};

template <class T>
void FrameOf(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < kComponents; ++i) world.CreateObject("C")->AddComponent<T>();
  world.Frame(0.02f);  // the first frame starts everything
  for (auto _ : state) world.Frame(0.02f);
  state.counters["per_component"] = benchmark::Counter(
      kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameTickingComponents(benchmark::State& state) { FrameOf<Ticking>(state); }
void BM_FrameIdleComponents(benchmark::State& state) { FrameOf<Idle>(state); }

BENCHMARK(BM_FrameTickingComponents);
BENCHMARK(BM_FrameIdleComponents);

}  // namespace
