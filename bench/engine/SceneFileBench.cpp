// Loading a generated scene of 5,000 objects with 3 components each from its file, against
// building the same scene through a C++ builder. BM_FileAgainstBuilder reports the ratio of
// the two in one run (the goal: the file within 3x) and the peak heap of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"
#include "tests/engine/content/ContentComponents.h"

namespace {

using eng::test::Marker;
using eng::test::Mover;
using eng::test::Turret;

// Compares two ways of loading one scene: JSON text registered as a resource, and a C++ function
// registered under the same scene name. SceneText and Builder describe the same objects and must
// be changed together, or the ratio compares different work. LoadOnce prepares a world for one of
// the two, then times the same LoadScene call and frame for either. The benchmark alternates them
// and keeps summed times and the highest peaks.
constexpr int kObjects = 5000;

std::string SceneText() {
  std::string s = R"({"kind": "Scene", "objects": [)";
  for (int i = 0; i < kObjects; ++i) {
    // JSON allows no trailing comma, so the separator goes before each object except the first.
    if (i) s += ",";
    const std::string n = std::to_string(i);
    s += R"({"name": "Crystal )" + n + R"(", "transform": {"position": [)" + n +
         R"(, 2.5, 0]}, "components": [)";
    // Object 5 gets lane 1 here, and below it ammo 5.
    s += R"({"type": "Mover", "fields": {"speed": 2.5, "direction": [1, 0, 0], "lane": )" +
         std::to_string(i % 4) + "}},";
    s += R"({"type": "Marker", "fields": {"note": "crystal"}},)";
    s += R"({"type": "Turret", "fields": {"ammo": )" + n + R"(, "range": 7.5}}]})";
  }
  return s + "]}";
}

void Builder(eng::SceneBuilder& scene) {
  for (int i = 0; i < kObjects; ++i) {
    auto o = scene.Object("Crystal " + std::to_string(i), {static_cast<float>(i), 2.5f, 0.f});
    auto m = o.Add<Mover>();
    m->speed = 2.5f;
    m->direction = {1.f, 0.f, 0.f};
    // Same values as the lane and ammo in SceneText.
    m->lane = i % 4;
    o.Add<Marker>()->note = "crystal";
    auto t = o.Add<Turret>();
    t->ammo = i;
    t->range = 7.5f;
  }
}

// One load in a fresh world: the world is made outside the timed part.
double LoadOnce(bool fromFile, const std::string& text, long& peakBytes) {
  eng::World world;
  eng::test::RegisterContentTestTypes(eng::ComponentTypes::Of(world));
  auto& store = world.platform().resources();
  // The root names no real directory, so the scene text comes from the entries registered below
  // and not from disk.
  store.SetRoot("/nonexistent-bench-root");
  if (fromFile) {
    store.Register("Scenes/BuildList", R"({"scenes": ["Crystals"]})");
    store.Register("Scenes/Crystals", text);
    eng::SceneFiles::Of(world).Install();
  } else {
    world.scenes().Register("Crystals", Builder);
  }
  // The peak restarts here and the live bytes are read next, so peakBytes is the rise above what
  // the prepared world already holds.
  bench::ResetPeakBytes();
  const long before = bench::LiveBytes();
  const auto start = std::chrono::steady_clock::now();
  world.LoadScene("Crystals");
  // The first frame belongs to the timed load in both variants.
  world.Frame(0.02f);
  const auto end = std::chrono::steady_clock::now();
  peakBytes = bench::PeakBytes() - before;
  // Checked after the clock stops; a load that made too few objects would otherwise pass as a fast
  // one.
  if (world.Objects(true).size() != kObjects) throw std::runtime_error("the scene did not load");
  return std::chrono::duration<double>(end - start).count();
}

void BM_FileAgainstBuilder(benchmark::State& state) {
  const std::string text = SceneText();
  // This sink ignores the entries it receives. The returned id is what PopSink needs after the
  // loop.
  const int sink = eng::Log::PushSink([](const eng::LogEntry&) {});
  double file = 0;
  double builder = 0;
  long filePeak = 0;
  long builderPeak = 0;
  for (auto _ : state) {
    long p = 0;
    // File and builder alternate within each iteration, so slow drift of the machine affects both
    // alike.
    file += LoadOnce(true, text, p);
    filePeak = std::max(filePeak, p);
    builder += LoadOnce(false, text, p);
    builderPeak = std::max(builderPeak, p);
  }
  eng::Log::PopSink(sink);
  state.counters["file_ms"] = file * 1e3 / static_cast<double>(state.iterations());
  state.counters["builder_ms"] = builder * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = file / builder;
  state.counters["file_peak_MiB"] = static_cast<double>(filePeak) / (1024.0 * 1024.0);
  state.counters["builder_peak_MiB"] = static_cast<double>(builderPeak) / (1024.0 * 1024.0);
  state.counters["file_KiB"] = static_cast<double>(text.size()) / 1024.0;
}

// The framework's own time covers both loads and the world setup, so file_ms and builder_ms are
// the figures to read.
BENCHMARK(BM_FileAgainstBuilder)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
