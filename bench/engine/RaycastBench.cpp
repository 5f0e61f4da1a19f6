// A tap on a canvas of 1,000 graphics of which 20 carry a UIRaycastReceiver: the light
// raycaster (only the listed receivers) against the standard one (every graphic of the
// canvas), timed in the same run with their ratio. Both must allocate nothing once warm; a
// warm run that allocates fails the benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "uitools/UIGraphicRaycaster.h"
#include "uitools/UIRaycastReceiver.h"

namespace {

// Lays a grid of image cells over one canvas that holds both raycasters, then sends the same tap
// through each in turn. The tap lands on a cell that also has a receiver, so both have exactly one
// hit to find. An untimed pass checks this and warms both up before the loop. Time and allocations
// are added up separately for each raycaster, so the ratio comes from interleaved runs under the
// same conditions.
constexpr int kColumns = 40;
constexpr int kRows = 25;  // 1,000 cells of 48 × 43 pixels over the 1920 × 1080 screen
constexpr int kReceiverEvery = 50;

void BM_TapLightAgainstStandardRaycaster(benchmark::State& state) {
  eng::World world;
  auto canvasObject = world.CreateObject("Canvas", eng::RectTransform::Kind());
  canvasObject->AddComponent<eng::Canvas>();
  auto standard = canvasObject->AddComponent<eng::GraphicRaycaster>();
  auto light = canvasObject->AddComponent<vexa::UIGraphicRaycaster>();
  const float w = 1920.f / kColumns;
  const float h = 1080.f / kRows;
  eng::Vector2 tap{};
  for (int i = 0; i < kColumns * kRows; ++i) {
    auto cell = world.CreateObject("Cell", eng::RectTransform::Kind());
    cell->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<eng::RectTransform*>(cell->transform());
    // Cell centre in screen pixels with the origin in a corner: cell 0 is at (24, 21.6).
    const eng::Vector2 centre{(static_cast<float>(i % kColumns) + 0.5f) * w,
                              (static_cast<float>(i / kColumns) + 0.5f) * h};
    // Subtracting half the screen turns that into an offset from the canvas centre, so cell 0 goes
    // to (-936, -518.4).
    rt->SetAnchoredPosition(centre - eng::Vector2{960.f, 540.f});
    rt->SetSizeDelta({w, h});
    cell->AddComponent<eng::Image>();
    // Matches i = 25, 75, ... 975, which makes 20 receivers. The tap keeps the last one, cell 975
    // in column 15 of row 24, at (744, 1058.4).
    if (i % kReceiverEvery == kReceiverEvery / 2) {
      cell->AddComponent<vexa::UIRaycastReceiver>();
      tap = centre;
    }
  }
  world.Frame(0.02f);  // draw depths

  eng::PointerEventData pointer;
  pointer.position = tap;
  std::vector<eng::RaycastResult> results;
  // Room for the hits up front, so that growing this list is not counted against a raycaster.
  results.reserve(16);
  auto once = [&](eng::BaseRaycaster& r) {
    r.Raycast(pointer, results);
    benchmark::DoNotOptimize(results.data());
    // The count is read before the clear. Clearing keeps the capacity, so later calls reuse the
    // same storage.
    const size_t hits = results.size();
    results.clear();
    return hits;
  };
  // Also the warm-up for both raycasters, so it has to stay ahead of the loop.
  if (once(*standard) != 1 || once(*light) != 1) {
    state.SkipWithError("the tap should hit one cell");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration standardTime{}, lightTime{};
  long standardAllocations = 0;
  long lightAllocations = 0;
  for (auto _ : state) {
    const long a0 = bench::AllocationCount();
    const auto t0 = Clock::now();
    once(*standard);
    const auto t1 = Clock::now();
    const long a1 = bench::AllocationCount();
    once(*light);
    const auto t2 = Clock::now();
    const long a2 = bench::AllocationCount();
    standardTime += t1 - t0;
    lightTime += t2 - t1;
    standardAllocations += a1 - a0;
    lightAllocations += a2 - a1;
  }
  const long allocations = standardAllocations + lightAllocations;
  const double n = static_cast<double>(state.iterations());
  const double standardNs = std::chrono::duration<double, std::nano>(standardTime).count() / n;
  const double lightNs = std::chrono::duration<double, std::nano>(lightTime).count() / n;
  state.counters["ns/standard"] = standardNs;
  state.counters["ns/light"] = lightNs;
  // Above 1 means the light raycaster is the faster one.
  state.counters["standard/light"] = standardNs / lightNs;
  state.counters["allocs/standard"] = static_cast<double>(standardAllocations) / n;
  state.counters["allocs/light"] = static_cast<double>(lightAllocations) / n;
  // Tests the total over all iterations, so a single allocation in either raycaster is enough to
  // fail.
  if (allocations != 0) state.SkipWithError("a warm raycast allocated");
}
BENCHMARK(BM_TapLightAgainstStandardRaycaster)->Unit(benchmark::kMicrosecond);

}  // namespace
