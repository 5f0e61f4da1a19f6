// One frame of a level with the in-level HUD: the ship among 50 crystals, the level manager
// and the HUD kit, calm and with every warning on. The level manager's and the ship's own
// steps are held, so the difference to the frame without the HUD is the HUD's.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Content.h"
#include "bench/support/AllocationCounter.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/BubbleController.h"
#include "player/Duze.h"
#include "screens/PauseGUIController.h"
#include "screens/UpgradeGUI.h"
#include "uitools/HerpElement.h"

namespace {

void BuildLevel(eng::testing::TestWorld& world, bool withHud) {
  duze::InstallContent(world.world());
  game::DuzeDataController::SetCompleteTutorial(true);
  game::DuzeDataController::SetCompleteShopTutorial(true);
  auto manager = world.Spawn("GameHandler").Add<game::GameHandler>();
  manager->SetEnabled(false);
  manager->firstMothership = world.Spawn("FirstMothership", {-10.f, 0.f, 0.f});
  manager->lastMothership = world.Spawn("LastMothership", {90.f, 0.f, 0.f});
  manager->EnergyButtonHe = world.Spawn("EnergyButton").Rect().Add<vexa::HerpElement>().component();
  manager->EnergyButtonHe->show();
  for (int i = 0; i < 50; ++i)
    world.Spawn("Crystal_" + std::to_string(i), {1.5f * i, 2.f, 0.f}).Tag("Mineral");
  auto ship = world.Spawn("Duze", {20.f, 0.f, 0.f}).Tag("DUZE").Add<game::Duze>();
  ship->SetEnabled(false);
  ship->Bubble = ship.Child("Bubble").Add<game::BubbleController>().object();
  if (withHud) manager->IngameGUI = world->InstantiateTemplate("Kit/HUD");
}

void BM_FrameWithHud(benchmark::State& state) {
  const bool withHud = state.range(0) != 0;
  const bool warnings = state.range(1) != 0;
  eng::testing::TestWorld world;
  BuildLevel(world, withHud);
  game::Duze::health = warnings ? 10.f : 1.e6f;
  game::Duze::stamina = warnings ? 1.f : 1.e6f;
  game::Duze::overheat = warnings ? 90.f : 0.f;
  world.Frames(30);
  const long before = bench::AllocationCount();
  for (auto _ : state) world.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
  game::Duze::ResetForTests();
  game::DuzeDataController::ResetForTests();
}
// {HUD, warnings}: without the HUD (the baseline), the HUD calm, the HUD warning.
BENCHMARK(BM_FrameWithHud)->ArgNames({"hud", "warnings"})->Args({0, 0})->Args({1, 0})->Args({1, 1});

}  // namespace
