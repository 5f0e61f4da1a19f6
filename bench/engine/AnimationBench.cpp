// 200 animators of a ship-like controller (three layers, bool and float conditions checked
// every frame, looping states) advanced in one frame: nanoseconds per animator, and no heap
// allocation once warm (a warm frame that allocates fails the benchmark).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/WarmMeasure.h"
#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

namespace {

// One controller is shared by all animators of a world, and the measured body is a whole world
// frame, so the engine's own frame cost is included in the figure per animator. Parameters are set
// once, before any frame runs. The state machines can therefore settle in the unmeasured frames,
// and the measured ones keep testing conditions that do not hold.
constexpr int kAnimators = 200;

std::shared_ptr<eng::AnimatorController> Controller() {
  using eng::AnimatorConditionMode;
  using eng::AnimatorParameterType;
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters = {{"CanEnterIdleState", AnimatorParameterType::Bool},
                   {"Vertical", AnimatorParameterType::Float},
                   {"Horizontal", AnimatorParameterType::Float},
                   {"Hit", AnimatorParameterType::Trigger}};
  // Every state loops, so it has no natural end however many frames the benchmark runs.
  auto state = [](const char* name, float length, std::vector<eng::AnimatorTransition> out) {
    eng::AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = true;
    s.transitions = std::move(out);
    return s;
  };
  eng::AnimatorLayer base{"Base Layer", 1.f, "", {state("empty", 1.f, {})}};
  eng::AnimatorLayer moving{"Moving Layer", 1.f, "idle", {}};
  moving.states.push_back(state("idle", 2.f,
                                {{"fly", false, 0.f, {{AnimatorConditionMode::IfNot, "CanEnterIdleState"}}},
                                 {"hit", false, 0.f, {{AnimatorConditionMode::If, "Hit"}}}}));
  moving.states.push_back(
      state("fly", 1.f,
            {{"idle", false, 0.f, {{AnimatorConditionMode::If, "CanEnterIdleState"}}},
             {"fly_up", false, 0.f, {{AnimatorConditionMode::Greater, "Vertical", 5.f}}}}));
  moving.states.push_back(
      state("fly_up", 1.f, {{"fly", false, 0.f, {{AnimatorConditionMode::Less, "Vertical", 5.f}}}}));
  // Nothing here sets the Hit trigger, so this state only adds a condition to test from idle; it
  // has no transition out.
  moving.states.push_back(state("hit", 0.5f, {}));
  eng::AnimatorLayer shooting{"Shooting Layer", 0.f, "aim", {}};
  shooting.states.push_back(
      state("aim", 1.f, {{"aim", true, 1.f, {{AnimatorConditionMode::Greater, "Horizontal", 100.f}}}}));
  // The braces copy the layers, so all states must be pushed before this line.
  c->layers = {base, moving, shooting};
  return c;
}

void BM_AdvanceAnimators(benchmark::State& state) {
  eng::World world;
  const auto controller = Controller();
  std::vector<eng::Ref<eng::Animator>> animators;
  for (int i = 0; i < kAnimators; ++i) {
    auto a = world.CreateObject("Ship")->AddComponent<eng::Animator>();
    a->SetController(controller);
    // The index spreads the animators over the moving states. Even ones may stay in idle; odd ones
    // leave for fly, and those ending in 7 or 9 go on to fly_up because Vertical exceeds 5.
    a->SetBool("CanEnterIdleState", i % 2 == 0);
    a->SetFloat("Vertical", static_cast<float>(i % 10));
    animators.push_back(a);
  }
  // Lets the transitions out of idle happen before counting starts.
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);
  bench::MeasureWithoutAllocations(state, [&] { world.Frame(0.02f); });
  // Seconds per animator (shown with its unit prefix, "n" for nanoseconds).
  state.counters["per_animator"] = benchmark::Counter(
      kAnimators, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceAnimators);

}  // namespace
