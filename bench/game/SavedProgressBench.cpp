// The saved progress: writing a well-used record to its file, and reading one per-level entry.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/WarmMeasure.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "game/GameCoreTypes.h"
#include "storagemanager/StorageManager.h"

namespace {

using game::DuzeDataController;

// A record after many levels: 500 collected identifiers and 50 levels in every per-level list.
void InstallPlayedRecord() {
  // Types are registered and both static stores cleared before the record is asked for, so each
  // benchmark starts from the same data.
  game::RegisterGameCoreTypes();
  vexa::StorageManager::ResetForTests();
  DuzeDataController::ResetForTests();
  // This is a copy: the lists grow here and the storage manager's own object is left as it was
  // until the copy is handed over below.
  game::DuzeData record = *vexa::StorageManager::Data<game::DuzeData>();
  for (int i = 0; i < 500; ++i)
    record.PickedUpObjects.push_back("Desert_" + std::to_string(i / 10) + "_" + std::to_string(i));
  for (int level = 0; level < 50; ++level) {
    // An entry joins the level's name and a number with a dash, the number being three times the
    // level: level 49 gives "Level_49-147". All four lists receive the same text.
    const std::string entry = "Level_" + std::to_string(level) + "-" + std::to_string(level * 3);
    record.LevelMaxMineralCount.push_back(entry);
    record.LevelMaxMineralVal.push_back(entry);
    record.LevelMineralCount.push_back(entry);
    record.LevelMineralVal.push_back(entry);
  }
  DuzeDataController::SetDuzeData(std::move(record));
}

void TearDown() {
  DuzeDataController::ResetForTests();
  vexa::StorageManager::ResetForTests();
}

void BM_SaveDataOfAPlayedRecord(benchmark::State& state) {
  eng::testing::TestWorld world;
  InstallPlayedRecord();
  const long before = bench::AllocationCount();
  // The record does not change between iterations, so each one saves the same content.
  for (auto _ : state) DuzeDataController::SaveData(false);
  state.counters["allocs/save"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  TearDown();
}
BENCHMARK(BM_SaveDataOfAPlayedRecord)->Unit(benchmark::kMicrosecond);

// Level_49 is the last of the 50 entries, the longest way for a search from the front. The helper
// makes one unmeasured read first and fails the run if a later one allocates.
void BM_ReadPerLevelEntryFrom50(benchmark::State& state) {
  eng::testing::TestWorld world;
  InstallPlayedRecord();
  bench::MeasureWithoutAllocations(
      state, [] { benchmark::DoNotOptimize(DuzeDataController::GetLevelMineralVal("Level_49")); });
  TearDown();
}
BENCHMARK(BM_ReadPerLevelEntryFrom50);

}  // namespace
