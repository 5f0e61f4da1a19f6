// One steady frame of Level_1 with the ship flying to and fro among 50 crystals and the level's
// pickups: the ship's contacts, drain and decision, the level manager and the physics together.
// Reports nanoseconds per frame and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/Content.h"
#include "app/Startup.h"
#include "bench/support/AllocationCounter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/Duze.h"

namespace {

constexpr int kCrystals = 50;
constexpr float kFrame = 0.02f;

void BM_Level1FrameWithTheShipFlying(benchmark::State& state) {
  eng::testing::TestWorld world;
  duze::RegisterTypes();
  if (!duze::InstallContent(world.world())) {
    state.SkipWithError("the content did not install");
    return;
  }
  game::DuzeDataController::SetCompleteTutorial(true);
  world->LoadScene("Level_1");
  world.Frames(10);
  const eng::Ref<game::Duze> ship = game::Duze::Instance();
  if (!ship) {
    state.SkipWithError("Level_1 has no ship");
    return;
  }
  // Crystals above and below the flight line, so they stay in the level while the ship passes.
  for (int i = 0; i < kCrystals; ++i) {
    const eng::Ref<eng::SceneObject> crystal = world->InstantiateTemplate("Kit/Crystal");
    crystal->transform()->SetPosition({4.f + 2.f * static_cast<float>(i / 2), i % 2 ? 2.5f : -2.2f, 0.f});
  }
  world.Frames(10);
  ship->StopDuzeMovement = false;
  ship->IsPlayingIntroMove = false;
  float direction = 1.f;
  auto frame = [&] {
    const float x = ship->transform()->position().x;
    if (x > 100.f) direction = -1.f;
    if (x < 4.f) direction = 1.f;
    ship->MovePlayer(direction, 0.f, false);
    world.Frame(kFrame);
  };
  for (int i = 0; i < 200; ++i) frame();  // warm: every list and pool at its size
  const long before = bench::AllocationCount();
  float minX = ship->transform()->position().x;
  float maxX = minX;
  for (auto _ : state) {
    frame();
    const float x = ship->transform()->position().x;
    minX = x < minX ? x : minX;
    maxX = x > maxX ? x : maxX;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["flown_metres"] = maxX - minX;  // the ship did fly
  state.counters["crystals_collected"] = game::Duze::mineralCount;
  game::Duze::ResetForTests();
  game::GameHandler::ResetForTests();
  game::DuzeDataController::ResetForTests();
}
BENCHMARK(BM_Level1FrameWithTheShipFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
