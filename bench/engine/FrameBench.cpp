// One frame of a world with many active components: overriding Tick, or overriding no step,
// against a plain loop of virtual calls over as many heap objects. The per-component counter
// shows the cost of one component per frame; the world whose components override nothing must
// not pay per component. A steady frame must not touch the heap: the allocation-counted runs
// fail on any allocation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/MedianReporter.h"
#include "bench/support/WarmMeasure.h"
#include "engine/scene/World.h"

namespace {

class Ticking : public eng::Behaviour {
 public:
  int ticks = 0;

 protected:
  void Tick() override { ++ticks; }
};

class Idle : public eng::Behaviour {};

void PerComponent(benchmark::State& state, int64_t components) {
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(components),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class T>
void FrameOf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::World world;
  for (int i = 0; i < n; ++i) world.CreateObject("C")->AddComponent<T>();
  world.Frame(0.02f);  // the first frame starts everything
  for (auto _ : state) world.Frame(0.02f);
  PerComponent(state, n);
}

}  // namespace

// The baseline: what one virtual call per object costs with nothing else around it. The classes
// have external linkage and two overriders, so the compiler cannot turn the call into a direct
// one (the frame's calls stay virtual too).
namespace bench_frame {
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Tick() = 0;
};
struct PlainTicking : PlainBase {
  int ticks = 0;
  void Tick() override { ++ticks; }
};
struct PlainTwice : PlainBase {
  int ticks = 0;
  void Tick() override { ticks += 2; }
};
}  // namespace bench_frame

namespace {
using bench_frame::PlainBase;
using bench_frame::PlainTicking;

void BM_PlainVirtualLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> list;
  for (int i = 0; i < n; ++i) {
    owned.push_back(std::make_unique<PlainTicking>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (PlainBase* p : list) p->Tick();
    benchmark::ClobberMemory();
  }
  PerComponent(state, n);
}

void BM_FrameTickingComponents(benchmark::State& state) { FrameOf<Ticking>(state); }
void BM_FrameIdleComponents(benchmark::State& state) { FrameOf<Idle>(state); }

// Steady frames of an empty world and of one with ticking components: no allocation at all.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("C")->AddComponent<Ticking>();
  world.Frame(0.02f);
  bench::MeasureWithoutAllocations(
      state, [&] { world.Frame(0.02f); }, "a steady frame allocated");
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameTickingComponents)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(100);

void PrintRatios(const bench::MedianReporter& reporter) {
  for (const char* n : {"100", "1000", "10000"}) {
    if (auto r = reporter.Ratio(std::string("BM_FrameTickingComponents/") + n,
                                std::string("BM_PlainVirtualLoop/") + n))
      std::printf("frame / plain virtual loop at %s Tick components: %.2f\n", n, *r);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
