// One frame of 200 moving panels and 200 pulsing buttons, against 400 bare tasks bound to their
// components that only await the next frame, both measured in one run (their ratio). Each
// reports the heap allocations per iteration of its timed loop: a frame of running moves should
// make none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/task/TaskScheduler.h"
#include "engine/testing/TestWorld.h"
#include "uitools/ButtonAnimator.h"
#include "uitools/HerpElement.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kPanels = 200;
constexpr int kButtons = 200;
constexpr int kElements = kPanels + kButtons;
constexpr float kEndless = 1e6f;  // seconds: the panels move for the whole run

// A component whose own task does nothing but wait for the next frame.
class Waiter final : public eng::Behaviour {
 public:
  eng::Task<> Loop() {
    for (;;) {
      ++steps;
      co_await eng::NextFrame();
    }
  }
  long steps = 0;
};

struct WidgetWorld {
  WidgetWorld() {
    world.Frame(kFrame);
    for (int i = 0; i < kPanels; ++i) {
      auto panel = world.Spawn("Panel" + std::to_string(i)).Rect().Add<vexa::HerpElement>().component();
      panel->Duration = kEndless;
      panel->show();
    }
    for (int i = 0; i < kButtons; ++i) {
      auto button = world.Spawn("Button" + std::to_string(i)).Rect().Add<vexa::ButtonAnimator>().component();
      button->pulsing().Forget();
    }
    for (int warm = 0; warm < 3; ++warm) world.Frame(kFrame);
  }
  eng::testing::TestWorld world;
};

struct TaskWorld {
  TaskWorld() {
    world.Frame(kFrame);
    for (int i = 0; i < kElements; ++i)
      world.Spawn("Waiter" + std::to_string(i)).Add<Waiter>().component()->Loop().Forget();
    for (int warm = 0; warm < 3; ++warm) world.Frame(kFrame);
  }
  eng::testing::TestWorld world;
};

void ReportAllocations(benchmark::State& state, long before) {
  const long allocations = bench::AllocationCount() - before;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) state.SkipWithError("a frame of running moves allocated");
}

void ReportPerElement(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kElements);
  state.counters["ns/element"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kElements,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames of a world of `World` after its warm-up.
template <class World>
void TimeFrames(benchmark::State& state) {
  World made;
  const long before = bench::AllocationCount();
  for (auto _ : state) made.world.Frame(kFrame);
  ReportAllocations(state, before);
  ReportPerElement(state);
}

void BM_PanelsAndButtonsFrame(benchmark::State& state) { TimeFrames<WidgetWorld>(state); }
BENCHMARK(BM_PanelsAndButtonsFrame)->Unit(benchmark::kMicrosecond);

void BM_BareTasksFrame(benchmark::State& state) { TimeFrames<TaskWorld>(state); }
BENCHMARK(BM_BareTasksFrame)->Unit(benchmark::kMicrosecond);

// Both in one run, frame for frame: "widgets/tasks" is how many times longer the widgets' frame
// takes. An empty world's frame is subtracted from both, so the ratio compares the work itself.
void BM_WidgetsAgainstBareTasks(benchmark::State& state) {
  auto widgets = std::make_unique<WidgetWorld>();
  auto tasks = std::make_unique<TaskWorld>();
  eng::testing::TestWorld empty;
  using Clock = std::chrono::steady_clock;
  Clock::duration widgetTime{}, taskTime{}, emptyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    widgets->world.Frame(kFrame);
    const auto t1 = Clock::now();
    tasks->world.Frame(kFrame);
    const auto t2 = Clock::now();
    empty.Frame(kFrame);
    const auto t3 = Clock::now();
    widgetTime += t1 - t0;
    taskTime += t2 - t1;
    emptyTime += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double widgetNs = std::chrono::duration<double, std::nano>(widgetTime - emptyTime).count() / n;
  const double taskNs = std::chrono::duration<double, std::nano>(taskTime - emptyTime).count() / n;
  state.counters["ns/widget"] = widgetNs / kElements;
  state.counters["ns/task"] = taskNs / kElements;
  state.counters["widgets/tasks"] = widgetNs / taskNs;
}
BENCHMARK(BM_WidgetsAgainstBareTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
