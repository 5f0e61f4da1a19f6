/*
 * Drives a persistent scene object that runs delayed calls, waits and application events for code
 * without an object of its own. Invoke puts a callback into one of two queues, one on real time
 * and one on scaled time, and the queues advance as the test world steps frames. Callbacks record
 * their name and frame, from which the tests read order and timing. The events are static, so each
 * test that subscribes has to unsubscribe before its locals go away. The last tests tie calls and
 * waits to an object that may be destroyed first.
 */
#include <gtest/gtest.h>

#include "core/RoutineHandler.h"
#include "engine/platform/KeyCode.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"

using vexa::RoutineHandler;

namespace {

// The world is a member and so exists before SetUp runs, which lets Initialize create the handler
// inside it.
class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { RoutineHandler::Initialize(); }

  // Calls recorded as "name@frame".
  std::function<void()> Record(std::string name) {
    // The callback holds a pointer to the fixture and reads the frame number when it runs, not
    // when it is made. It must not run after the test has ended.
    return [this, name] { calls.push_back(name + "@" + std::to_string(eng::Time::frameCount())); };
  }
  // Frame at which `name` fired, -1 when it did not.
  int FiredAt(const std::string& name) const {
    // Matching the name together with the @ keeps "one" from finding an entry of "one-b". The
    // first match wins if a name fired more than once.
    for (const auto& c : calls)
      if (c.rfind(name + "@", 0) == 0) return std::stoi(c.substr(name.size() + 1));
    return -1;
  }

  eng::testing::TestWorld world;
  std::vector<std::string> calls;
};

}  // namespace

// A second Initialize has to leave the existing handler alone. Counting objects by name would
// reveal a duplicate even if Instance still returned the first one.
TEST_F(HandlerTest, IsOnePersistentObjectNamedAfterItsClass) {
  const eng::Ref<RoutineHandler> handler = RoutineHandler::Instance();  // a copy, not the static
  ASSERT_TRUE(handler);
  EXPECT_EQ(handler->sceneObject()->name(), "RoutineHandler");
  EXPECT_TRUE(handler->sceneObject()->IsPersistent());
  RoutineHandler::Initialize();
  EXPECT_EQ(RoutineHandler::Instance(), handler);
  int handlers = 0;
  for (eng::SceneObject* o : world->Objects(true)) handlers += o->name() == "RoutineHandler" ? 1 : 0;
  EXPECT_EQ(handlers, 1);
}

TEST_F(HandlerTest, TheFirstTimerStepCountsTheFrameItStartsIn) {
  // Binary-exact steps: a 1 s frame, then a call 0.5 s out, then frames of 1/16 s. The timer's
  // first step, inside the call, already adds the 1 s of the frame it starts in, so the call
  // fires in the very next frame instead of eight frames later.
  world.Frame(1.f);
  const int start = eng::Time::frameCount();
  RoutineHandler::Invoke(Record("real"), 0.5f);
  RoutineHandler::Invoke(Record("scaled"), 0.5f, "", false);
  // Ten frames reach past the eight that 0.5 / 0.0625 would take, so a call that fired late would
  // still be recorded and show its wrong frame.
  world.Frames(10, 0.0625f);
  EXPECT_EQ(FiredAt("real"), start + 1);
  EXPECT_EQ(FiredAt("scaled"), start + 1);

  // With equal frames: 0.25 s counted at once, 0.25 s at the next step, then it fires.
  calls.clear();
  world.Frame(0.25f);
  const int next = eng::Time::frameCount();
  RoutineHandler::Invoke(Record("quarter"), 0.5f);
  world.Frames(4, 0.25f);
  EXPECT_EQ(FiredAt("quarter"), next + 2);
}

TEST_F(HandlerTest, MethodDeltaIsTheNamedCallsRemainingWait) {
  world.Frame(0.25f);
  RoutineHandler::Invoke(Record("a"), 1.f, "a");
  RoutineHandler::Invoke(Record("b"), 2.f, "b");
  RoutineHandler::Invoke(Record("b2"), 3.f, "b");
  world.Frames(2, 0.25f);
  const auto& queue = *RoutineHandler::Instance()->UnScaledInvoker;
  EXPECT_FLOAT_EQ(queue.GetMethodDelta("a"), 0.5f);
  EXPECT_FLOAT_EQ(queue.GetMethodDelta("b"), 1.5f);  // the first call of that name
  EXPECT_EQ(queue.GetMethodDelta("none"), 0.f);
  EXPECT_EQ(RoutineHandler::Instance()->ScaledInvoker->GetMethodDelta("a"), 0.f);
}

// A later call with a shorter delay has to overtake the one already being waited for. The second
// call of one second goes behind its equal, so calls with the same delay run in the order they
// were made.
TEST_F(HandlerTest, ShorterDelayGoesToTheFrontAndTiesKeepTheirOrder) {
  RoutineHandler::Invoke(Record("two"), 2.f);
  RoutineHandler::Invoke(Record("one"), 1.f);
  RoutineHandler::Invoke(Record("one-b"), 1.f);
  world.RunFor(3.0);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, 4), "one@");
  EXPECT_EQ(calls[1].substr(0, 6), "one-b@");
  EXPECT_EQ(calls[2].substr(0, 4), "two@");
  // 0.02 s frames: one second is about 50 frames (float sums of 0.02 fall just short of 1).
  EXPECT_NEAR(FiredAt("one"), 50, 3);
  EXPECT_NEAR(FiredAt("two") - FiredAt("one"), 50, 3);
}

// With nothing queued, the first step runs inside Invoke itself. Callers must therefore have
// everything the callback needs in place before they make the call.
TEST_F(HandlerTest, ZeroDelayOnAnEmptyQueueRunsBeforeInvokeReturns) {
  RoutineHandler::Invoke(Record("now"), 0.f);
  EXPECT_EQ(calls.size(), 1u);
}

// The name a is used once in each queue, and a1 is at the front when it is removed, so the queue
// must move on to the calls behind it. The unnamed call also survives the empty name, which would
// otherwise match it.
TEST_F(HandlerTest, CancelByNameRemovesEveryCallOfThatNameInBothQueues) {
  RoutineHandler::Invoke(Record("a1"), 0.5f, "a");
  RoutineHandler::Invoke(Record("a2"), 0.6f, "a", false);
  RoutineHandler::Invoke(Record("unnamed"), 0.7f);
  RoutineHandler::Invoke(Record("b"), 0.8f, "b");
  RoutineHandler::CancelMethodInvoke("");  // cancels nothing
  RoutineHandler::CancelMethodInvoke("a");
  world.RunFor(2.0);
  EXPECT_EQ(FiredAt("a1"), -1);
  EXPECT_EQ(FiredAt("a2"), -1);
  EXPECT_NE(FiredAt("unnamed"), -1);
  EXPECT_NE(FiredAt("b"), -1);
}

// At scale zero the scaled clock adds nothing per frame, so its queue stands still while the real
// one goes on. The held call is not lost: it fires once the scale is back at 1.
TEST_F(HandlerTest, TimeScaleZeroHoldsOnlyTheScaledQueue) {
  world->SetTimeScale(0.f);
  RoutineHandler::Invoke(Record("scaled"), 0.2f, "", false);
  RoutineHandler::Invoke(Record("real"), 0.2f, "", true);
  world.RunFor(1.0);
  EXPECT_NE(FiredAt("real"), -1);
  EXPECT_EQ(FiredAt("scaled"), -1);
  world->SetTimeScale(1.f);
  world.RunFor(0.5);
  EXPECT_NE(FiredAt("scaled"), -1);
}

TEST_F(HandlerTest, AThrowingCallIsLoggedAndTheQueueGoesOn) {
  RoutineHandler::Invoke([] { throw eng::InvalidOperation("broken call"); }, 0.1f);
  RoutineHandler::Invoke(Record("after"), 0.2f);
  // This message is raised after a delay of its own: it is not in the log after 0.5 s but is there
  // after 1.1 s.
  RoutineHandler::ThrowException("raised later");
  world.RunFor(0.5);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "broken call"));
  EXPECT_NE(FiredAt("after"), -1);
  EXPECT_FALSE(world.log().Contains("raised later"));
  world.RunFor(0.6);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "raised later"));
}

// An int is not derived from any exception class, so only a catch-all handler can stop it. Both
// queues are tested, and each thrown value must leave exactly one log entry.
TEST_F(HandlerTest, AThrownValueThatIsNoExceptionIsLoggedAndTheQueueGoesOn) {
  RoutineHandler::Invoke([] { throw 42; }, 0.1f);
  RoutineHandler::Invoke(Record("after"), 0.2f);
  RoutineHandler::Invoke([] { throw 42; }, 0.3f, "", false);
  RoutineHandler::Invoke(Record("scaled after"), 0.4f, "", false);
  world.RunFor(1.0);
  EXPECT_NE(FiredAt("after"), -1);
  EXPECT_NE(FiredAt("scaled after"), -1);
  EXPECT_EQ(world.log().Texts(eng::LogType::Exception).size(), 2u);
}

// A scene load removes ordinary objects, but the queue and the routines belong to the persistent
// handler and keep running.
TEST_F(HandlerTest, QueuedCallsAndWaitsSurviveASceneLoad) {
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  int loaded = 0;
  // Kept in a variable because Unsubscribe needs the same handler again. It refers to a local, so
  // it must be removed from the static event before the test returns.
  eng::Event<void()>::Handler onLoaded = [&loaded] { ++loaded; };
  RoutineHandler::OnSceneWasLoadedEvent.Subscribe(onLoaded);
  RoutineHandler::Invoke(Record("late"), 0.3f);
  auto wait = RoutineHandler::WaitForSeconds(0.5f, true);
  world->LoadScene("Next");
  world.RunFor(1.0);
  RoutineHandler::OnSceneWasLoadedEvent.Unsubscribe(onLoaded);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(FiredAt("late"), -1);
  EXPECT_FALSE(wait.IsRunning());
  EXPECT_TRUE(RoutineHandler::Instance());
}

TEST_F(HandlerTest, WaitsEndOnTimeOrOnAClick) {
  // A wait of zero is over before the call returns, with no frame in between.
  EXPECT_FALSE(RoutineHandler::WaitForSeconds(0.f, false).IsRunning());

  const auto& handler = RoutineHandler::Instance();
  bool clicked = false;
  // The predicate stands in for the click and is asked on each step. It is false in the step that
  // starts the wait and true in the next, so one frame ends it long before the 10 s are up.
  auto byClick = handler->StartRoutine(
      RoutineHandler::WaitForSecondsOrClick(10.f, true, [&clicked](bool) { return clicked; }));
  clicked = true;
  // A click seen in the step that starts it ends the wait at once.
  auto instant =
      handler->StartRoutine(RoutineHandler::WaitForSecondsOrClick(10.f, true, [](bool) { return true; }));
  EXPECT_FALSE(instant.IsRunning());
  world.Frame();
  EXPECT_FALSE(byClick.IsRunning());

  int finished = 0;
  auto click = RoutineHandler::WaitForClick();
  // Runs as long as the predicate returns true and only then calls the second function. As that
  // function alone changes finished, this wait cannot end by itself.
  auto action =
      RoutineHandler::WaitForAction([&finished](bool) { return finished == 0; }, [&finished] { ++finished; });
  world.Frames(3);
  EXPECT_TRUE(click.IsRunning());
  // The click wait also accepts the Return key; until then three frames have passed without ending
  // it.
  world->platform().input().TapKey(eng::KeyCode::Return);
  world.Frames(2);
  EXPECT_FALSE(click.IsRunning());
  EXPECT_TRUE(action.IsRunning());  // its predicate still holds
}

// The handler exists since SetUp, yet its start event comes with the first frame, so subscribing
// here is still in time. Pause and resume share one event and differ in its flag.
TEST_F(HandlerTest, PauseQuitAndStartEventsReachSubscribers) {
  std::vector<std::string> events;
  eng::Event<void(bool)>::Handler onPause = [&events](bool p) { events.push_back(p ? "pause" : "resume"); };
  eng::Event<void()>::Handler onQuit = [&events] { events.push_back("quit"); };
  eng::Event<void()>::Handler onStart = [&events] { events.push_back("start"); };
  RoutineHandler::OnAppPauseEvent.Subscribe(onPause);
  RoutineHandler::OnAppQuitEvent.Subscribe(onQuit);
  RoutineHandler::OnStart.Subscribe(onStart);
  world.Frame();
  world->InjectPause(true);
  world.Frame();
  world->InjectPause(false);
  world.Frame();
  world->InjectQuit();
  world.Frame();
  RoutineHandler::OnAppPauseEvent.Unsubscribe(onPause);
  RoutineHandler::OnAppQuitEvent.Unsubscribe(onQuit);
  RoutineHandler::OnStart.Unsubscribe(onStart);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "pause", "resume", "quit"}));
}

namespace {
// Serves as a component whose lifetime ends with its scene object; the counter shows whether a
// callback still reached it.
class Ticker : public eng::Behaviour {
 public:
  int ticks = 0;
};
}  // namespace

TEST_F(HandlerTest, ADelayedCallWithAContextIsSkippedOnceItsObjectIsDestroyed) {
  auto kept = world.Spawn("Kept").Add<Ticker>().component();
  auto gone = world.Spawn("Gone").Add<Ticker>().component();
  Ticker* keptRaw = kept.get();
  Ticker* goneRaw = gone.get();
  // The lambdas hold raw pointers, which do not keep the component alive. The context passed in
  // front lets the queue drop the call once that object is gone; without it the call would write
  // to released memory.
  RoutineHandler::Invoke(
      keptRaw, [keptRaw] { ++keptRaw->ticks; }, 0.1f);
  RoutineHandler::Invoke(
      goneRaw, [goneRaw] { ++goneRaw->ticks; }, 0.1f);
  // The scaled call gets the same protection from the IfAlive wrapper, which carries the check
  // inside the callback itself.
  RoutineHandler::Invoke(eng::IfAlive(goneRaw, [goneRaw] { ++goneRaw->ticks; }), 0.1f, "", false);
  eng::Object::DestroyImmediate(gone->sceneObject());
  world.RunFor(0.5);  // the destroyed component's memory is released in between
  EXPECT_EQ(kept->ticks, 1);
}

TEST_F(HandlerTest, AWaitWithAContextEndsQuietlyOnceItsObjectIsDestroyed) {
  auto gone = world.Spawn("Gone").Add<Ticker>().component();
  Ticker* raw = gone.get();
  bool finished = false;
  // The predicate would hold for 100 ticks, so the wait is still running when its object goes. The
  // context must be checked before the predicate, which writes through the raw pointer. The
  // finishing function is skipped, because the awaited condition never came about.
  auto wait = RoutineHandler::WaitForAction([raw](bool) { return ++raw->ticks < 100; },
                                            [&] { finished = true; }, raw);
  world.Frames(2);
  EXPECT_GT(raw->ticks, 0);
  eng::Object::DestroyImmediate(gone->sceneObject());
  world.Frames(3);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(wait.IsRunning());
}
