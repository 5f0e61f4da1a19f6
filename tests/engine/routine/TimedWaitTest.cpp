// Every scaled wait counts against the same clock: equal waits asked for together end together,
// whichever mechanism runs them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

std::map<std::string, int>& Landed() {
  static std::map<std::string, int> landed;
  return landed;
}
void Land(const char* how) { Landed()[how] = Time::frameCount(); }

class Waiter : public Behaviour {
 public:
  ENG_INVOKABLE(Waiter, Behaviour, Called)
  void Called() { Land("invoke"); }
  Routine Wait(float seconds) {
    co_yield WaitSeconds{seconds};
    Land("routine");
  }
  Task<> Delayed(int milliseconds) {
    co_await Delay(milliseconds);
    Land("task");
  }
};

class Doomed : public Behaviour {
 protected:
  void OnDestroyed() override { Land("destroy"); }
};

TEST(TimedWaits, EqualScaledWaitsEndInTheSameFrame) {
  struct Case {
    float seconds;
    int milliseconds;
    float frameDelta;
    float timeScale;
  };
  const Case cases[] = {
      {0.5f, 500, 0.02f, 1.f},       {1.f, 1000, 1.f / 60.f, 1.f}, {0.1f, 100, 0.02f, 1.f},
      {0.3f, 300, 1.f / 30.f, 1.f},  {0.05f, 50, 0.02f, 1.f},      {0.5f, 500, 0.02f, 0.5f},
      {2.5f, 2500, 1.f / 60.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.frameDelta << " x" << c.timeScale);
    Landed().clear();
    testing::TestWorld world;
    Ref<Waiter> waiter = world.Spawn("Waiter").Add<Waiter>();
    Ref<Doomed> doomed = world.Spawn("Doomed").Add<Doomed>();
    world->SetTimeScale(c.timeScale);
    world.Frames(3, c.frameDelta);  // a clock that does not start at 0
    (void)waiter->StartRoutine(waiter->Wait(c.seconds));
    Task<> task = waiter->Delayed(c.milliseconds);
    waiter->Invoke("Called", c.seconds);
    Object::Destroy(doomed->sceneObject(), c.seconds);
    ASSERT_TRUE(world.RunUntil([] { return Landed().size() == 4; }, 1000, c.frameDelta));
    const int frame = Landed()["routine"];
    EXPECT_GT(frame, 4);
    for (const auto& [how, at] : Landed()) EXPECT_EQ(at, frame) << how;
    // The wait is over once the clock has advanced by at least the wait, and not a frame later.
    const double waited = static_cast<double>(c.seconds);
    const double step = static_cast<double>(c.frameDelta * c.timeScale);
    EXPECT_GE((frame - 3) * step + 1e-12, waited);
    EXPECT_LT((frame - 4) * step, waited);
  }
}

}  // namespace
}  // namespace eng::test
