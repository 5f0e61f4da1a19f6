// The automatic aim's target search and the tap shooter's per-frame look for HUD buttons.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FrameBaseline.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "game/GameCoreTypes.h"
#include "player/AutoShootTargetController.h"
#include "player/Duze.h"
#include "player/ShootController.h"
#include "player/ShootTapController.h"
#include "player/WeaponController.h"
#include "storagemanager/StorageManager.h"

namespace {

using game::AutoShootTargetController;

// Installs a new progress record in the controller. Both stores are cleared first, so no setting
// made by an earlier benchmark carries over.
void FreshProgress() {
  game::RegisterGameCoreTypes();
  vexa::StorageManager::ResetForTests();
  game::DuzeDataController::ResetForTests();
  game::DuzeDataController::SetDuzeData(*vexa::StorageManager::Data<game::DuzeData>());
}

// These classes keep static state that outlives a world, so each benchmark here calls this before
// it starts and again when it ends.
void ResetStatics() {
  game::Duze::ResetForTests();
  game::WeaponController::ResetForTests();
  game::ShootTapController::ResetForTests();
  AutoShootTargetController::ResetForTests();
  game::DuzeDataController::ResetForTests();
  vexa::StorageManager::ResetForTests();
}

// 100 registered targets around the ship, all within range; every tenth behind a wall.
void BM_FindTargetsOver100(benchmark::State& state) {
  eng::testing::TestWorld world;
  ResetStatics();
  for (int i = 0; i < 100; ++i) {
    // The targets form a slightly rising row from (-4.5, 2) to (4.41, 2.99), the last being the
    // farthest from the origin at about 5.3.
    const float x = -4.5f + 0.09f * static_cast<float>(i);
    world.Spawn("Target" + std::to_string(i), {x, 2.f + 0.01f * static_cast<float>(i), 0.f})
        .Add<AutoShootTargetController>();
  }
  // The wall is 1 wide and 0.2 high, centred on (0, 1), so it lies between the origin and the
  // middle of the row.
  world.Spawn("Wall", {0.f, 1.f, 0.f}).Add<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {1.f, 0.2f}});
  // Takes the new targets and the wall through one frame before the first search.
  world.Frame();
  size_t found = 0;
  for (auto _ : state) {
    const auto targets = AutoShootTargetController::FindTargets({}, false);
    found = targets.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
  ResetStatics();
}
BENCHMARK(BM_FindTargetsOver100)->Unit(benchmark::kMicrosecond);

// A frame of a ship in the shooting state with no touch: the shooter lists the scene's buttons
// among 2,000 objects (every tenth is a button), the rest of the frame subtracted.
void BM_ButtonScanOver2000Objects(benchmark::State& state) {
  eng::testing::TestWorld world;
  ResetStatics();
  FreshProgress();
  // Must follow FreshProgress, which replaces the record this setting belongs to.
  game::DuzeDataController::SetCurrentShootControl(1);
  for (int i = 0; i < 2000; ++i)
    world.Spawn(i % 10 == 0 ? "HUD_Button_" + std::to_string(i) : "Decoration_" + std::to_string(i));
  auto ship = world.Spawn("Duze").Tag("DUZE");
  // Without gravity the ship does not fall during the many frames of the run.
  ship.Add<eng::Rigidbody2D>()->SetGravityScale(0.f);
  auto shooter = ship.Add<game::ShootController>();
  auto tapShooter = ship.Add<game::ShootTapController>();
  auto duze = ship.Add<game::Duze>();
  duze->SetEnabled(false);
  // Set by hand, since the ship component is disabled.
  duze->inShootingState = true;
  for (int i = 0; i < 10; ++i) world.Frame();
  // Taken before the count is read, because building and running the empty world allocates too.
  const double baseline = bench::EmptyFrameAllocations(eng::testing::TestWorld::kFrameDelta);
  const long before = bench::AllocationCount();
  for (auto _ : state) world.Frame();
  // Shows that the scan found its buttons: 200 of the 2,000 objects have a HUD_Button_ name.
  state.counters["buttons"] = static_cast<double>(game::ShootTapController::sceneObjects.size());
  // The value is already divided by the iterations, so the counter takes no averaging flag: 12
  // allocations a frame over a baseline of 2 are reported as 10.
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                          static_cast<double>(state.iterations()) -
                                                      baseline);
  (void)shooter;
  (void)tapShooter;
  ResetStatics();
}
BENCHMARK(BM_ButtonScanOver2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
