// Costs of the continuation machinery: resuming suspended routines, an invoke-by-name call
// scheduled and fired, raising an event. Each reports the heap allocations per iteration in the
// timed loop; all should be 0 once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Event.h"
#include "engine/routine/Continuations.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace {

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

eng::Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_yield nullptr;
  }
}

eng::Routine ForeverWaiting(int& steps) {
  for (;;) {
    ++steps;
    co_yield eng::WaitSeconds{0.f};
  }
}

template <eng::Routine (*Make)(int&)>
void ResumeRoutines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::ManualFrameClock clock;
  clock.frame = 1;
  eng::RoutineScheduler routines(clock);
  int steps = 0;
  for (int i = 0; i < count; ++i) (void)routines.Start(nullptr, Make(steps));
  for (int warm = 0; warm < 3; ++warm) {
    ++clock.frame;
    clock.scaledTime += 0.02;
    clock.unscaledTime += 0.02;
    routines.RunUpdate();
  }
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    ++clock.frame;
    clock.scaledTime += 0.02;
    clock.unscaledTime += 0.02;
    routines.RunUpdate();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(steps);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns/routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame in which 10,000 suspended routines each resume once.
void BM_ResumeSuspendedRoutines(benchmark::State& state) { ResumeRoutines<&Forever>(state); }
BENCHMARK(BM_ResumeSuspendedRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with a timed wait (a zero-second scaled wait, so each still resumes every frame).
void BM_ResumeRoutinesWaitingSeconds(benchmark::State& state) { ResumeRoutines<&ForeverWaiting>(state); }
BENCHMARK(BM_ResumeRoutinesWaitingSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Pinger final : public eng::Behaviour {
 public:
  ENG_INVOKABLE(Pinger, eng::Behaviour, Ping, Pong, Other)
  void Ping() { ++pings; }
  void Pong() {}
  void Other() {}
  int pings = 0;
};

// Invoke("Ping", 0) through the component, then the phase-7 pass that fires it.
void BM_InvokeScheduledAndFired(benchmark::State& state) {
  eng::World world;
  auto pinger = world.CreateObject("P")->AddComponent<Pinger>();
  Pinger* p = pinger.get();
  eng::InvokeScheduler& invokes = eng::Continuations::Of(world).invokes();
  double now = 1.0;
  for (int warm = 0; warm < 3; ++warm) {
    p->Invoke("Ping", 0.f);
    invokes.Run(now, 1.f);
  }
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    p->Invoke("Ping", 0.f);
    invokes.Run(now, 1.f);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(p->pings);
}
BENCHMARK(BM_InvokeScheduledAndFired);

struct Handler {
  int calls = 0;
  void On(int v) { calls += v; }
};

// Raising an event with 10 subscribed member handlers.
void BM_RaiseEventTenSubscribers(benchmark::State& state) {
  eng::Event<void(int)> event;
  std::vector<Handler> handlers(10);
  for (auto& h : handlers) event += eng::Event<void(int)>::Handler(&h, &Handler::On);
  event.Raise(1);
  const long before = bench::AllocationCount();
  for (auto _ : state) event.Raise(1);
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(handlers[0].calls);
}
BENCHMARK(BM_RaiseEventTenSubscribers);

}  // namespace
