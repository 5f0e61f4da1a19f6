// Table and text look-ups, and re-binding a bound label every frame as the message panel does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/LanguageController.h"
#include "game/VariableDataController.h"

namespace {

// Builds a JSON array of 100 rows, the first being {"CommonKey":"key_0","Value":0}. The comma goes
// before each row but the first, so none trails at the end.
std::string HundredRows() {
  std::string table = "[";
  for (int i = 0; i < 100; ++i) {
    if (i) table += ",";
    table += R"({"CommonKey":"key_)" + std::to_string(i) + R"(","Value":)" + std::to_string(i) + "}";
  }
  return table + "]";
}

void BM_VariableLookupIn100Rows(benchmark::State& state) {
  eng::testing::TestWorld world;
  world->platform().resources().Register("Settings/Variables", HundredRows());
  // Static state from an earlier benchmark is cleared once the table is registered. The look-up
  // that follows is made before the loop, to keep first-use work out of the timing.
  game::VariableDataController::ResetForTests();
  (void)game::VariableDataController::GetVariableSettings("key_0");
  // key_50 is the 51st of the 100 rows, so a search from the front would pass half the table.
  for (auto _ : state) benchmark::DoNotOptimize(game::VariableDataController::GetVariableSettings("key_50"));
  game::VariableDataController::ResetForTests();
}
BENCHMARK(BM_VariableLookupIn100Rows);

// Registers the list of locales and the English texts. Callers do this before their first text
// call, and the two keys here are the ones they ask for.
void RegisterTexts(eng::testing::TestWorld& world) {
  world->platform().resources().Register("Localization/Locales", R"([{"code":"en","name":"English"}])");
  world->platform().resources().Register("Localization/default_en",
                                         R"({"welcome":"Welcome back","panel":"Message panel text"})");
}

void BM_TextLookup(benchmark::State& state) {
  eng::testing::TestWorld world;
  RegisterTexts(world);
  // Nothing is looked up before the loop, so the first iteration carries any set-up the call
  // needs.
  for (auto _ : state) benchmark::DoNotOptimize(game::LanguageController::GetStringForKey("welcome"));
}
BENCHMARK(BM_TextLookup);

void BM_RebindBoundLabelEveryFrame(benchmark::State& state) {
  eng::testing::TestWorld world;
  RegisterTexts(world);
  auto label = world->CreateObject("Label")->AddComponent<eng::Text>();
  // The first binding is made before the count is read; the loop then repeats it with the same
  // label and key.
  game::LanguageController::SetLocalizedText(label, "panel");
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    game::LanguageController::SetLocalizedText(label, "panel");
    world.Frame();
  }
  // The average covers the whole frame as well as the re-binding.
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RebindBoundLabelEveryFrame);

}  // namespace
