// The UI: the group check a widget runs on every group change (under 10 levels of groups; no
// allocation once warm), and a layout rebuild of a column of 500 elements (time per element).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/Extensions/UIExtension.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kDepth = 10;
constexpr int kElements = 500;

// Builds a chain of ten nested objects, each with its own CanvasGroup. The first has a null parent
// and so stays a root; the leaf is the tenth, with nine ancestors above it.
void BM_IsCanvasGroupInteractableDepth10(benchmark::State& state) {
  eng::World world;
  eng::Transform* parent = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    auto o = world.CreateObject("Level", eng::RectTransform::Kind());
    o->AddComponent<eng::CanvasGroup>();
    o->transform()->SetParent(parent);
    parent = o->transform();
  }
  eng::Transform* leaf = parent;
  benchmark::DoNotOptimize(vexa::UIExtension::IsCanvasGroupInteractable(leaf));  // warms the pool
  // Read after the warming call, so what that first check allocates stays out of the reported
  // average.
  const long before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(vexa::UIExtension::IsCanvasGroupInteractable(leaf));
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_LayoutRebuild500Elements(benchmark::State& state) {
  eng::World world;
  auto canvas = world.CreateObject("Canvas", eng::RectTransform::Kind());
  canvas->AddComponent<eng::Canvas>();
  auto column = world.CreateObject("Column", eng::RectTransform::Kind());
  column->transform()->SetParent(canvas->transform(), false);
  auto group = column->AddComponent<eng::VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  for (int i = 0; i < kElements; ++i) {
    auto row = world.CreateObject("Row", eng::RectTransform::Kind());
    row->transform()->SetParent(column->transform(), false);
    // Heights cycle through seven values, 10 to 16: row 6 gets 16 and row 7 starts again at 10.
    row->AddComponent<eng::LayoutElement>()->SetPreferredHeight(static_cast<float>(10 + i % 7));
  }
  auto& ui = eng::UiSystem::Of(world);
  // The first layout of the new canvas happens here, outside the timed loop.
  ui.Rebuild();
  for (auto _ : state) {
    // No element changes between iterations, so the group is marked each time to ask for its
    // layout again.
    group->SetDirty();
    ui.Rebuild();
  }
  // The two flags turn the element count into seconds per element: 500 elements in a 50 us
  // iteration is 10 million a second, inverted to 100 ns.
  state.counters["per_element"] = benchmark::Counter(
      kElements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_IsCanvasGroupInteractableDepth10);
BENCHMARK(BM_LayoutRebuild500Elements);

}  // namespace
