// One steady frame of the shipped level Level_0 with the ship flying: the level manager's
// frame, the ship's frame, physics and the rest of the level kit.
#include <benchmark/benchmark.h>

#include "app/Content.h"
#include "bench/support/AllocationCounter.h"
#include "content/GameContent.h"
#include "engine/scene/World.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "player/PlayerTypes.h"

namespace {

void BM_Level0SteadyFrameFlying(benchmark::State& state) {
  game::Duze::ResetForTests();
  game::GameHandler::ResetForTests();
  game::RegisterPlayerTypes();
  eng::testing::TestWorld world;
  if (!duze::InstallContent(world.world())) {
    state.SkipWithError("the content does not install");
    return;
  }
  game::AppController::PLANET_LEVEL_PREFIX = "Level";
  game::AppController::PLAY_LEVEL = 0;
  world->LoadScene("Level_0");
  // Past the mothership's arrival and the intro flight.
  world.RunFor(6.0);
  const eng::Ref<game::Duze>& ship = game::Duze::Instance();
  if (!ship) {
    state.SkipWithError("no ship");
    return;
  }
  // No stick in a benchmark: the commanded velocity then holds from frame to frame.
  if (eng::Ref<eng::SceneObject> stick = world->FindWithTag("Joystick")) eng::Object::DestroyImmediate(stick);
  ship->_fixedJoystick = nullptr;
  ship->_floatingJoystick = nullptr;
  ship->_dynamicJoystick = nullptr;
  ship->StopDuzeMovement = false;
  float direction = 1.f;
  ship->MovePlayer(0.6f * direction, 0.1f, false);
  world.Frames(10);
  int frames = 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    if (++frames % 600 == 0) {  // back and forth over the level
      direction = -direction;
      ship->MovePlayer(0.6f * direction, 0.1f * direction, false);
    }
    world.Frame();
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
  game::Duze::ResetForTests();
  game::GameHandler::ResetForTests();
}
BENCHMARK(BM_Level0SteadyFrameFlying);

}  // namespace
