// Frame clocks, time scale and physics steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

// Checks how a frame's delta becomes scaled, unscaled and real time, how many physics steps follow
// from it, and in which order the phases of a frame run. Each test drives its own world by frames
// of a chosen length and then reads the static clock functions or what a component or hook has
// recorded. The step counts come from scaled time divided into steps of 0.02 s, with a cap per
// frame. Invalid deltas and time scales must leave the clocks on their last valid values.
class StepCounter : public Behaviour {
 public:
  int physicsSteps = 0;
  std::vector<float> deltasInPhysics;
  std::vector<float> deltasInTick;

 protected:
  void PhysicsTick() override {
    ++physicsSteps;
    // Inside a physics step the delta is the fixed step, whatever the length of the frame; the
    // step test relies on this for frames of 0.01 s up to 1 s.
    deltasInPhysics.push_back(Time::deltaTime());
  }
  void Tick() override { deltasInTick.push_back(Time::deltaTime()); }
};

TEST(Clocks, ScaledUnscaledAndRealTime) {
  testing::TestWorld world;
  world.Frames(5, 0.1f);
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_NEAR(Time::time(), 0.5f, 1e-6f);
  world->SetTimeScale(0.5f);
  // 0.1 s at half speed adds 0.05 to scaled time, from 0.5 to 0.55, and the full 0.1 to unscaled
  // time, from 0.5 to 0.6.
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(Time::time(), 0.55f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.6f, 1e-6f);
  Time::SetTimeScale(0.f);
  world.Frame(0.1f);
  EXPECT_EQ(Time::deltaTime(), 0.f);
  EXPECT_NEAR(Time::time(), 0.55f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.7f, 1e-6f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  // A negative scale is refused with an error, and the 0 set before stays in force.
  Time::SetTimeScale(-1.f);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Time scale"));
  Time::SetTargetFrameRate(60);
  EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST(Clocks, PhysicsStepsFollowTheScaledAccumulator) {
  struct Case {
    float frameDelta;
    float timeScale;
    int frames;
    int steps;
  };
  // The steps are frames x delta x scale / 0.02: 4 x 0.05 / 0.02 = 10. In the capped rows 1/3 s
  // holds 16 whole steps, 0.32 s. Two such frames give 32 and not 33, so the rest of about 0.013 s
  // is not carried over.
  const Case cases[] = {
      {0.02f, 1.f, 10, 10},  // one step per frame
      {0.01f, 1.f, 10, 5},   // every other frame
      {0.05f, 1.f, 4, 10},   // 2.5 steps per frame
      {0.02f, 0.f, 10, 0},   // time scale 0 stops physics
      {0.02f, 0.5f, 10, 5},  // half speed
      {1.f, 1.f, 1, 16},     // at most 1/3 s of steps per frame, the rest dropped
      {1.f, 1.f, 2, 32},
  };
  for (const Case& c : cases) {
    testing::TestWorld world;
    auto counter = world.Spawn("C").Add<StepCounter>();
    world->SetTimeScale(c.timeScale);
    world.Frames(c.frames, c.frameDelta);
    EXPECT_EQ(counter->physicsSteps, c.steps) << c.frameDelta << " x" << c.frames << " at " << c.timeScale;
    for (float d : counter->deltasInPhysics) EXPECT_FLOAT_EQ(d, 0.02f);
  }
}

TEST(Clocks, BadDeltasAndTimeScalesAreRefusedAndPhysicsGoesOn) {
  const float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (bool timeScale : {false, true}) {
    for (float bad : {-0.5f, kNaN, kInf, -kInf}) {
      SCOPED_TRACE(::testing::Message() << (timeScale ? "time scale " : "delta ") << bad);
      testing::TestWorld world;
      auto counter = world.Spawn("C").Add<StepCounter>();
      world->SetTimeScale(0.5f);
      world.Frames(2, 0.04f);  // 0.04 s of scaled time, two steps
      if (timeScale) {
        world->SetTimeScale(bad);
        world.Frame(0.04f);
      } else {
        world.Frame(bad);  // runs with the last valid delta
      }
      // Exactly one error per bad value, and the same count after two more good frames, so the
      // refusal leaves nothing behind that would be reported again.
      EXPECT_EQ(world.log().Count(LogType::Error), 1u);
      EXPECT_EQ(Time::timeScale(), 0.5f);
      EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
      EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
      // Three frames count, the refused one included: 3 x 0.04 x 0.5 = 0.06 scaled and 3 x 0.04 =
      // 0.12 unscaled.
      EXPECT_NEAR(Time::time(), 0.06, 1e-6);
      EXPECT_NEAR(Time::unscaledTime(), 0.12, 1e-6);
      world.Frames(2, 0.04f);
      // Five frames of 0.02 s scaled time make five steps, one of them from the frame with the bad
      // value.
      EXPECT_EQ(counter->physicsSteps, 5) << "physics keeps stepping";
      EXPECT_EQ(world.log().Count(LogType::Error), 1u);
    }
  }
}

TEST(Clocks, AHugeDeltaAtAHugeTimeScaleStaysFinite) {
  testing::TestWorld world;
  auto counter = world.Spawn("C").Add<StepCounter>();
  world->SetTimeScale(1e30f);
  // The product, 1e60, is far beyond the range of a float and would be infinite if it were taken
  // as it is.
  world.Frame(1e30f);
  EXPECT_TRUE(std::isfinite(Time::deltaTime()));
  EXPECT_TRUE(std::isfinite(Time::time()));
  EXPECT_EQ(counter->physicsSteps, 16);  // the usual cap
  world->SetTimeScale(1.f);
  world.Frames(2);
  // Two normal frames add one step each, so no backlog of the huge frame is left to work off.
  EXPECT_EQ(counter->physicsSteps, 18);
}

TEST(Clocks, RunForAndRunUntil) {
  testing::TestWorld world;
  // A default frame lasts 0.02 s, so one second takes 50 of them.
  EXPECT_EQ(world.RunFor(1.0), 50);
  int ticks = 0;
  world->AddHook(Phase::Continuations, [&] { ++ticks; });
  EXPECT_TRUE(world.RunUntil([&] { return ticks == 3; }, 10));
  EXPECT_EQ(ticks, 3);
  // A condition that is never met uses up the limit of 4 frames and returns false, which takes the
  // hook's count from 3 to 7.
  EXPECT_FALSE(world.RunUntil([] { return false; }, 4));
  EXPECT_EQ(ticks, 7);
}

// Hooks run at their phases in frame order.
TEST(Clocks, HooksRunAtTheirPhases) {
  testing::TestWorld world;
  std::vector<std::string> order;
  // Registered from the last phase to the first, so the expected order can only come from the
  // phases and not from the order of registration.
  const std::pair<Phase, const char*> phases[] = {
      {Phase::EndOfFrame, "11"},      {Phase::UiLayout, "10"},          {Phase::LateContinuations, "9"},
      {Phase::Animators, "8"},        {Phase::Continuations, "7"},      {Phase::AfterPhysicsStep, "5c"},
      {Phase::PhysicsContacts, "5b"}, {Phase::PhysicsSimulation, "5a"}, {Phase::SceneLoads, "3"},
      {Phase::Clocks, "2"},           {Phase::AppEvents, "1"},
  };
  for (auto& [phase, name] : phases) world->AddHook(phase, [&order, n = name] { order.push_back(n); });
  // The last argument orders hooks within one phase, lower first: -10 runs before the hook added
  // without a value, and 10 after it.
  const int late = world->AddHook(
      Phase::Continuations, [&] { order.push_back("7-late"); }, 10);
  world->AddHook(
      Phase::Continuations, [&] { order.push_back("7-early"); }, -10);
  world.Frame();
  EXPECT_THAT(order, ::testing::ElementsAre("1", "2", "3", "5a", "5b", "5c", "7-early", "7", "7-late", "8",
                                            "9", "10", "11"));
  world->RemoveHook(late);
  order.clear();
  // A delta of 0 gives no physics step, so the three step phases are left out while the others
  // still run.
  world.Frame(0.f);
  EXPECT_THAT(order, ::testing::ElementsAre("1", "2", "3", "7-early", "7", "8", "9", "10", "11"));
}

struct Counter {
  // Service creates the object from its world, so a service type needs a constructor that takes a
  // World&.
  explicit Counter(World& w) : world(&w) {}
  World* world;
  int value = 0;
};

TEST(Clocks, ServicesAreOnePerWorld) {
  testing::TestWorld a;
  // FindService only looks and gives null while there is no such service. Service creates it on
  // first use and then returns the same object, which is why the 3 is still there.
  EXPECT_EQ(a->FindService<Counter>(), nullptr);
  a->Service<Counter>().value = 3;
  EXPECT_EQ(a->Service<Counter>().value, 3);
  EXPECT_EQ(a->Service<Counter>().world, &a.world());
  testing::TestWorld b;
  EXPECT_EQ(b->Service<Counter>().value, 0);
}

}  // namespace
}  // namespace eng::test
