// The generic creature's frame and physics steps: 200 creatures, as a crowded level would hold
// them, a third idle, a third chasing the ship and a third fleeing.
#include <benchmark/benchmark.h>

#include <vector>

#include "creatures/EntityController.h"
#include "creatures/TestNewMovement.h"
#include "engine/anim/Animation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "player/Duze.h"
#include "storagemanager/StorageManager.h"
#include "world/ElementHealth.h"

namespace {

// Opens the two steps to the benchmark.
class SteppedCreature final : public game::EntityController {
 public:
  using EntityController::PhysicsTick;
  using EntityController::Tick;
};

// Sets up one ship and 200 creatures, then times direct calls of the creatures' two steps instead
// of whole world frames.
void BM_CreatureStepsPerFrame(benchmark::State& state) {
  constexpr int kCreatures = 200;
  eng::testing::TestWorld world;
  // The ship's state is static and outlives any one world, so it is cleared before this world is
  // filled and again after the run.
  game::Duze::ResetForTests();
  game::DuzeDataController::SetDuzeData(*vexa::StorageManager::Data<game::DuzeData>());
  world.RegisterTemplate("GUI/ElementHealth", [](eng::ObjectBuilder& b) { b.Add<game::ElementHealth>(); });
  // The creatures stand at x 0 to 199 on the ship's own height, so their distances from it run
  // from 0 to 149.
  auto shipObject = world.Spawn("Duze", {50.f, 3.f, 0.f}).Tag("DUZE");
  shipObject.Add<eng::Rigidbody2D>()->SetGravityScale(0.f);
  shipObject.Add<game::Duze>()->SetEnabled(false);

  using State = game::EntityController::EntityState;
  using Behaviour = game::EntityController::EntityBehaviour;
  std::vector<eng::Ref<SteppedCreature>> creatures;
  for (int i = 0; i < kCreatures; ++i) {
    // Each creature is built inactive and switched on only after its fields are set, so activation
    // finds the detector, animation, type and state in place.
    auto b = world.Spawn("Creature", {static_cast<float>(i), 3.f, 0.f}).Active(false);
    b.Add<eng::Rigidbody2D>()->SetGravityScale(0.f);
    auto detector =
        b.Add<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = 1.f, .isTrigger = true});
    auto anim = b.Add<eng::Animation>();
    b.Add<game::TestNewMovement>();
    eng::Ref<SteppedCreature> c = b.Add<SteppedCreature>();
    c->Detector = detector;
    c->EntityAnimaton = anim;
    // Type alternates by i % 2 and state by i % 3, so the mix repeats every six: creature 4 is an
    // attacking, unfriendly Cube, creature 5 a fleeing, scared Wasp.
    c->CurrentEntityType =
        i % 2 ? game::EntityController::EntityType::Wasp : game::EntityController::EntityType::Cube;
    c->CurrentState = i % 3 == 0 ? State::Idle : i % 3 == 1 ? State::Attack : State::Flee;
    c->CurrentEntityBehaviour = i % 3 == 2 ? Behaviour::Scared : Behaviour::Unfriendly;
    c->AttackSpeed = 0.f;
    b.ref()->SetActive(true);
    creatures.push_back(c);
  }
  // Whole frames run only here, to settle the new objects; the timed loop never advances the
  // world.
  world.Frames(3);
  for (auto _ : state) {
    // One iteration gives every creature one physics step followed by one frame step.
    for (const auto& c : creatures) {
      c->PhysicsTick();
      c->Tick();
    }
  }
  // Seconds per creature (shown with an SI prefix: "120n" is 120 ns).
  state.counters["per_creature"] =
      benchmark::Counter(static_cast<double>(kCreatures),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  game::Duze::ResetForTests();
}
BENCHMARK(BM_CreatureStepsPerFrame);

}  // namespace
