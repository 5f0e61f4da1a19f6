// The callback manager against routines doing the same work: one frame with 1,000 live jobs of
// mixed kinds, the same 1,000 timed tasks as routines on the routine handler, their ratio
// measured in one run, and the churn of jobs made and finished every frame. Each reports the
// heap allocations per iteration in its timed loop; the job side should make none once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "callbackmanager/CallbackManager.h"
#include "callbackmanager/ICallbackReceiver.h"
#include "core/EnumeratorExtension.h"
#include "core/RoutineHandler.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

using vexa::CallbackManager;
using vexa::EnumeratorExtension;

constexpr float kFrame = 0.02f;
constexpr float kLong = 1e9f;  // timed kinds that stay live for the whole run
constexpr int kKinds = 6;

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void ReportPerItem(benchmark::State& state, const char* name, int count) {
  state.SetItemsProcessed(state.iterations() * count);
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class Sink final : public vexa::ICallbackReceiver {
 public:
  void OnCallback(int methodID, float time) override { total += static_cast<float>(methodID) * time; }
  float total = 0.f;
};

// Jobs of six kinds in turn: every frame, repeating, forward and inverse progress, a delayed
// call, and a late-update job.
struct JobWorld {
  explicit JobWorld(int count) {
    CallbackManager::ResetForTests();
    world.Frame(kFrame);
    for (int i = 0; i < count; ++i) {
      switch (i % kKinds) {
        case 0:
          CallbackManager::OnUpdate(&sink, i);
          break;
        case 1:
          CallbackManager::RepeatCallback(&sink, i, 0.1f);
          break;
        case 2:
          CallbackManager::PeriodicCallback(&sink, i, kLong);
          break;
        case 3:
          CallbackManager::PeriodicCallbackInverse(&sink, i, kLong);
          break;
        case 4:
          CallbackManager::DelayedCallback(&sink, i, kLong);
          break;
        default:
          CallbackManager::OnLateUpdate(&sink, i);
          break;
      }
    }
    for (int warm = 0; warm < 3; ++warm) world.Frame(kFrame);
  }
  ~JobWorld() { CallbackManager::ResetForTests(); }

  eng::testing::TestWorld world;
  Sink sink;
};

eng::Routine EveryFrame(Sink& sink, int id) {
  for (;;) {
    sink.OnCallback(id, eng::Time::unscaledDeltaTime());
    co_yield nullptr;
  }
}

eng::Routine InverseProgress(Sink& sink, int id, float duration) {
  float left = duration;
  for (;;) {
    left -= eng::Time::unscaledDeltaTime();
    if (!(left > 0.f)) break;
    sink.OnCallback(id, left / duration);
    co_yield nullptr;
  }
  sink.OnCallback(id, 0.f);
}

// The same six kinds as routines hosted on the routine handler.
struct RoutineWorld {
  explicit RoutineWorld(int count) {
    world.Frame(kFrame);
    vexa::RoutineHandler::Initialize();
    auto& host = *vexa::RoutineHandler::Instance();
    for (int i = 0; i < count; ++i) {
      Sink* s = &sink;
      switch (i % kKinds) {
        case 1:
          (void)host.StartRoutine(
              EnumeratorExtension::RepeatUnscaledEnumerator(0.1f, [s, i] { s->OnCallback(i, 0.f); }));
          break;
        case 2:
          (void)host.StartRoutine(EnumeratorExtension::PeriodicActionUnscaledEnumerator(
              kLong, [s, i](float p) { s->OnCallback(i, p); }));
          break;
        case 3:
          (void)host.StartRoutine(InverseProgress(sink, i, kLong));
          break;
        case 4:
          (void)host.StartRoutine(
              EnumeratorExtension::DelayedActionUnscaledEnumerator(kLong, [s, i] { s->OnCallback(i, 0.f); }));
          break;
        default:
          (void)host.StartRoutine(EveryFrame(sink, i));
          break;
      }
    }
    for (int warm = 0; warm < 3; ++warm) world.Frame(kFrame);
  }

  eng::testing::TestWorld world;
  Sink sink;
};

// Times `step` over a world of `count` items and reports the allocations and the time per item.
template <class World, class Step>
void TimeSteps(benchmark::State& state, const char* perItem, Step step) {
  const int count = static_cast<int>(state.range(0));
  World made(count);
  const long before = bench::AllocationCount();
  for (auto _ : state) step(made);
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(made.sink.total);
  ReportPerItem(state, perItem, count);
}

void BM_CallbackJobsFrame(benchmark::State& state) {
  TimeSteps<JobWorld>(state, "ns/job", [](JobWorld& jobs) { jobs.world.Frame(kFrame); });
}
BENCHMARK(BM_CallbackJobsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The manager's own passes (runners 0 and 1) without the engine frame around them.
void BM_CallbackJobsPass(benchmark::State& state) {
  TimeSteps<JobWorld>(state, "ns/job", [](JobWorld&) {
    CallbackManager::Tick();
    CallbackManager::LateTick();
  });
}
BENCHMARK(BM_CallbackJobsPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesFrame(benchmark::State& state) {
  TimeSteps<RoutineWorld>(state, "ns/routine", [](RoutineWorld& routines) { routines.world.Frame(kFrame); });
}
BENCHMARK(BM_RoutinesFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Both in one run, frame for frame: "routines/jobs" is how many times longer the routine frame
// takes. An empty world's frame is subtracted from both so the ratio compares the work itself.
void BM_JobsAgainstRoutines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto routines = std::make_unique<RoutineWorld>(count);
  auto jobs = std::make_unique<JobWorld>(count);
  eng::testing::TestWorld empty;
  using Clock = std::chrono::steady_clock;
  Clock::duration jobTime{}, routineTime{}, emptyTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    jobs->world.Frame(kFrame);
    auto t1 = Clock::now();
    routines->world.Frame(kFrame);
    auto t2 = Clock::now();
    empty.Frame(kFrame);
    auto t3 = Clock::now();
    jobTime += t1 - t0;
    routineTime += t2 - t1;
    emptyTime += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double jobNs = std::chrono::duration<double, std::nano>(jobTime - emptyTime).count() / n;
  const double routineNs = std::chrono::duration<double, std::nano>(routineTime - emptyTime).count() / n;
  state.counters["ns/job"] = jobNs / count;
  state.counters["ns/routine"] = routineNs / count;
  state.counters["routines/jobs"] = routineNs / jobNs;
}
BENCHMARK(BM_JobsAgainstRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Made and finished every frame: once jobs, a delayed call due at once and a short progress,
// recycled through the list's free slots.
void BM_CallbackJobChurn(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  JobWorld jobs(0);
  // Runs in a world frame's place: the manager's pass alone, so the figure is the jobs' own.
  auto churn = [&] {
    for (int i = 0; i < perFrame; ++i) {
      switch (i % 3) {
        case 0:
          CallbackManager::CallOnce(&jobs.sink, i, true, false, CallbackManager::RUNNER_TYPE_UPDATE);
          break;
        case 1:
          CallbackManager::DelayedCallback(&jobs.sink, i, 0.f);
          break;
        default:
          CallbackManager::PeriodicCallback(&jobs.sink, i, 0.01f);
          break;
      }
    }
    CallbackManager::Tick();
  };
  for (int warm = 0; warm < 3; ++warm) churn();
  const long before = bench::AllocationCount();
  for (auto _ : state) churn();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(jobs.sink.total);
  ReportPerItem(state, "ns/job", perFrame);
}
BENCHMARK(BM_CallbackJobChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The engine's own cost of a frame with nothing in it, for reading the figures above.
void BM_EmptyWorldFrame(benchmark::State& state) {
  eng::testing::TestWorld world;
  for (int warm = 0; warm < 3; ++warm) world.Frame(kFrame);
  const long before = bench::AllocationCount();
  for (auto _ : state) world.Frame(kFrame);
  ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
