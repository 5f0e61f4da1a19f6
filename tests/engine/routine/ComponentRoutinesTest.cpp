// Routines, invoke by name, messages and host-bound tasks of components in a running world.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Checks, on components in a running world, when routines, calls by name, messages and host-bound
// tasks run and what makes them stop. The components write entries tagged with the frame number
// into one static list, and the tests compare that list, whole or with the tick entries filtered
// out, with the order or count they expect. A test puts work inside a tick by setting a one-shot
// callback on the component, so the trace shows where in the frame each step fell. The list
// outlives a test, so the fixture empties it before the next one.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}
// The frame is read when the entry is written: "r1@3" means the second step of loop "r" ran in
// frame 3. Anything run before the first frame gets "@0".
void Note(const std::string& what) { Trace().push_back(what + "@" + std::to_string(Time::frameCount())); }

class Walker : public Behaviour {
 public:
  // The names that Invoke and SendMessage can reach. Pulse returns a Routine and is started as
  // one, while the others listed are plain calls.
  ENG_INVOKABLE(Walker, Behaviour, Step, Jump, Fail, Pulse, StopSelf)

  Routine Loop(std::string label) {
    for (int i = 0;; ++i) {
      Note(label + std::to_string(i));
      co_yield nullptr;
    }
  }
  // Ends its two waits at different points of a frame. The last entry asks the host whether it is
  // still alive, which shows on which side of the deferred destroy the end-of-frame wait falls.
  Routine Waits() {
    co_yield WaitPhysicsStep{};
    Note("afterPhysics");
    co_yield WaitEndOfFrame{};
    Note("endOfFrame:" + std::string(sceneObject()->IsAlive() ? "alive" : "gone"));
  }
  // The leading yield moves the throw out of StartRoutine and into a later frame's pass, where the
  // scheduler has to deal with it.
  Routine Broken() {
    co_yield nullptr;
    throw InvalidOperation("broken routine");
  }
  Routine Pulse() {
    Note("pulse");
    co_yield nullptr;
    Note("pulse2");
  }
  Task<> Chase(int ms) {
    Note("chase");
    co_await Delay(ms);
    Note("caught");  // must not run once the host is destroyed
  }
  // Started before frame 1, it notes "update" in frame 1 and "late" in frame 2: the second wait
  // means the late update of the next frame, not the one still to come in the same frame.
  Task<> Twice() {
    co_await NextFrame();
    Note("update");
    co_await NextFrame(TaskTiming::LateUpdate);
    Note("late");
  }

  void Step() { Note(name() + ".Step"); }
  void Jump() { Note(name() + ".Jump"); }
  void Fail() { throw ArgumentNull("target"); }
  // Notes "n" only if no call of that name is pending once it has cancelled its own, while that
  // very call is running.
  void StopSelf() {
    CancelInvoke("StopSelf");
    Note("stopSelf:" + std::string(IsInvoking("StopSelf") ? "y" : "n"));
  }

  bool inTick = false;
  std::function<void(Walker&)> onTick;

 protected:
  void PhysicsTick() override { Note("PhysicsTick"); }
  void Tick() override {
    Note("Tick");
    if (onTick) {
      // Moved to a local before the call, so the callback can set a new onTick without destroying
      // the function that is running.
      auto f = std::move(onTick);
      // A moved-from std::function has an unspecified value, so it is cleared explicitly;
      // otherwise the next Tick could call it again.
      onTick = nullptr;
      f(*this);
    }
  }
  void LateTick() override { Note("LateTick"); }
};

class Listener : public Behaviour {
 public:
  ENG_INVOKABLE(Listener, Behaviour, Jump)
  void Jump() { Note("listener.Jump"); }
};

class Plain : public Behaviour {};

// Inherits its base's list without a macro of its own.
class QuietWalker : public Walker {};

class LoudWalker : public Walker {
 public:
  ENG_INVOKABLE(LoudWalker, Walker, Shout, Jump)
  void Shout() { Note("shout"); }
  void Jump() { Note("loud.Jump"); }  // its own entry comes before the base's
};

// A third level over LoudWalker.
class Crier final : public LoudWalker {
 public:
  ENG_INVOKABLE(Crier, LoudWalker, Ring)
  void Ring() { Note("ring"); }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }
  std::vector<std::string> Without(const std::vector<std::string>& skip) {
    std::vector<std::string> out;
    for (auto& t : Trace()) {
      bool drop = false;
      // Matches by prefix, since entries end in a frame number: "Tick" drops "Tick@1" but keeps
      // "W.Step@1".
      for (auto& s : skip) drop = drop || t.rfind(s, 0) == 0;
      if (!drop) out.push_back(t);
    }
    return out;
  }
  testing::TestWorld world;
};

TEST_F(Routines, FirstStepInsideStartThenPhaseSevenOfEachFrame) {
  auto w = world.Spawn("W").Add<Walker>().component();
  world.Frame();
  Trace().clear();
  // Started from Tick of frame 2, the routine runs r0 inside the call. That frame's continuation
  // phase is still ahead but passes it over, so r1 comes in frame 3, between Tick and LateTick.
  w->onTick = [](Walker& self) { self.StartRoutine("loop", self.Loop("r")); };
  world.Frames(2);
  EXPECT_THAT(Trace(), ElementsAre("PhysicsTick@2", "Tick@2", "r0@2", "LateTick@2",  //
                                   "PhysicsTick@3", "Tick@3", "r1@3", "LateTick@3"));
}

TEST_F(Routines, PhysicsStepWaitAndEndOfFrameWaitBeforeDeferredDestroy) {
  auto w = world.Spawn("W").Add<Walker>().component();
  world.Frame();
  // Tick comes after the physics step of frame 2, so the routine's physics wait can end only in
  // frame 3.
  w->onTick = [](Walker& self) { self.StartRoutine(self.Waits()); };
  world.Frame();
  Trace().clear();
  // Destroy only marks the object here: LateTick and the end-of-frame wait of frame 3 still run
  // with the host alive, and the reference turns false once the frame is over.
  w->onTick = [](Walker& self) { Object::Destroy(self.sceneObject()); };
  world.Frame();
  EXPECT_THAT(Trace(),
              ElementsAre("PhysicsTick@3", "afterPhysics@3", "Tick@3", "LateTick@3", "endOfFrame:alive@3"));
  EXPECT_FALSE(w);
}

TEST_F(Routines, StopOnDeactivationAndDestructionButNotOnDisabling) {
  auto a = world.Spawn("A").Add<Plain>().component();
  auto b = world.Spawn("B").Add<Plain>().component();
  auto c = world.Spawn("C").Add<Plain>().component();
  auto loop = [](const char* label) -> Routine {
    for (;;) {
      Note(label);
      co_yield nullptr;
    }
  };
  // Each routine writes its first entry inside StartRoutine, in frame 0, which is why the trace is
  // cleared before the frames are counted.
  a->StartRoutine(loop("a"));
  b->StartRoutine(loop("b"));
  c->StartRoutine(loop("c"));
  a->SetEnabled(false);                // keeps running
  b->sceneObject()->SetActive(false);  // stops
  Object::DestroyImmediate(c.get());   // stops
  Trace().clear();
  world.Frames(2);
  EXPECT_THAT(Trace(), ElementsAre("a@1", "a@2"));
  b->sceneObject()->SetActive(true);  // a stopped routine does not come back
  world.Frame();
  EXPECT_THAT(Trace(), ElementsAre("a@1", "a@2", "a@3"));
}

TEST_F(Routines, DestroyingItsOwnHostFromInsideEndsTheRoutineAfterThatStep) {
  auto w = world.Spawn("W").Add<Plain>().component();
  // The lambda captures nothing and takes the host as a parameter, which the coroutine frame
  // keeps. After the destroy the body must not touch self, so it only writes to the trace.
  auto body = [](Plain* self) -> Routine {
    co_yield nullptr;
    Object::DestroyImmediate(self->sceneObject());
    Note("rest of the step");
    co_yield nullptr;
    Note("never");
  };
  auto h = w->StartRoutine(body(w.get()));
  world.Frames(3);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_THAT(Trace(), ElementsAre("rest of the step@1"));
}

TEST_F(Routines, StopByNameAndHandleAndStartOnAnInactiveObjectIsRefused) {
  auto w = world.Spawn("W").Add<Walker>().component();
  auto h = w->StartRoutine("x", w->Loop("x"));
  w->StartRoutine("y", w->Loop("y"));
  // Two running routines may share a name. Stopping "x" ends both, so neither "x1" nor "x21" shows
  // up in frame 1.
  w->StartRoutine("x", w->Loop("x2"));
  w->StopRoutine("x");
  EXPECT_FALSE(h.IsRunning());
  auto z = w->StartRoutine(w->Loop("z"));
  w->StopRoutine(z);
  Trace().clear();
  world.Frame();
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}), ElementsAre("y1@1"));
  w->StopAllRoutines();
  w->sceneObject()->SetActive(false);
  // The refused start gives back a handle that tests false, and the loop never gets to its first
  // entry, besides the logged error.
  EXPECT_FALSE(w->StartRoutine(w->Loop("never")));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "could not be started"));
}

TEST_F(Routines, FailureIsLoggedWithTheComponentAndTheFrameGoesOn) {
  auto w = world.Spawn("W").Add<Walker>().component();
  w->StartRoutine(w->Broken());
  w->StartRoutine(w->Loop("ok"));
  world.Frames(2);
  auto entries = world.log().Entries();
  int exceptions = 0;
  for (auto& e : entries) {
    if (e.type != LogType::Exception) continue;
    ++exceptions;
    EXPECT_EQ(e.text, "System.InvalidOperationException: broken routine");
    EXPECT_EQ(e.context, w.get());
  }
  // Two frames have run, so a routine that was stepped or logged again after its failure would
  // push this above 1.
  EXPECT_EQ(exceptions, 1);
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}), ElementsAre("ok0@0", "ok1@1", "ok2@2"));
}

TEST_F(Routines, HostBoundTaskEndsQuietlyWhenItsHostIsDestroyedMidWait) {
  auto w = world.Spawn("W").Add<Walker>().component();
  auto chase = w->Chase(1000);
  auto free = w->Twice();
  world.Frames(2);
  Object::Destroy(w->sceneObject());
  // 60 frames of 0.02 s make 1.2 s, past the 1000 ms delay, so "caught" would have appeared if the
  // task had survived its host. Twice had already finished in frame 2.
  world.Frames(60);
  EXPECT_TRUE(chase.IsCanceled());
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}), ElementsAre("chase@0", "update@1", "late@2"));
  EXPECT_EQ(world.log().Entries().size(), 0u);
}

TEST_F(Routines, TaskAwaitsARoutineThroughTheWorld) {
  auto w = world.Spawn("W").Add<Walker>().component();
  auto run = [](Walker* self) -> Task<int> {
    co_await self->Pulse();
    co_return Time::frameCount();
  };
  auto t = run(w.get());
  world.Frames(2);
  // The task reads the frame count after its await, so 1 shows that it resumed in the same frame
  // in which Pulse ended.
  EXPECT_EQ(t.GetResult(), 1);
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}), ElementsAre("pulse@0", "pulse2@1"));
}

// --- invoke by name ---

class Invokes : public Routines {};

TEST_F(Invokes, FireByDueTimeThenRequestOrderNeverInsideTheCall) {
  auto a = world.Spawn("A").Add<Walker>().component();
  auto b = world.Spawn("B").Add<Walker>().component();
  a->Invoke("Step", 0.05f);
  b->Invoke("Jump", 0.f);
  a->Invoke("Jump", 0.05f);
  b->Invoke("Step", 0.01f);
  EXPECT_TRUE(Trace().empty());  // never inside the scheduling call
  EXPECT_TRUE(a->IsInvoking());
  EXPECT_TRUE(a->IsInvoking("Jump"));
  EXPECT_FALSE(b->IsInvoking("Pulse"));
  // Frames advance the clock by 0.02 s. At 0.02 both calls on B are due, 0 before 0.01; the calls
  // on A, due at 0.05, wait for 0.06 in frame 3 and keep the order of their requests.
  world.Frames(4);
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}),
              ElementsAre("B.Jump@1", "B.Step@1", "A.Step@3", "A.Jump@3"));
  EXPECT_FALSE(a->IsInvoking());
}

TEST_F(Invokes, ZeroDelayFromAStepRunsLaterInTheSameFrameNeverInsideTheCall) {
  auto w = world.Spawn("W").Add<Walker>().component();
  world.Frame();
  Trace().clear();
  w->onTick = [](Walker& self) {
    self.Invoke("StopSelf", 0.f);  // cancels itself from inside: already off the list
    self.Invoke("Step", 0.f);
  };
  world.Frame();
  EXPECT_THAT(Trace(), ElementsAre("PhysicsTick@2", "Tick@2", "stopSelf:n@2", "W.Step@2", "LateTick@2"));
}

TEST_F(Invokes, RepeatingSurvivesDeactivationHoldsAtTimeScaleZeroAndEndsOnDestroy) {
  auto w = world.Spawn("W").Add<Walker>().component();
  w->InvokeRepeating("Step", 0.f, 0.04f);
  world.Frames(5);  // t = 0.02 .. 0.10: fires at 0.02, 0.06, 0.10
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 3u);
  w->sceneObject()->SetActive(false);
  // Time goes on to 0.12 and 0.14, and with 0.04 s between calls exactly one falls in these two
  // frames.
  world.Frames(2);
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 4u);  // still fires while inactive
  world->SetTimeScale(0.f);
  world.Frames(10);
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 4u);
  EXPECT_TRUE(w->IsInvoking("Step"));
  world->SetTimeScale(1.f);
  // The pending call kept its place while the clock stood still: two more frames of 0.02 s bring
  // one call, not a burst for the ten held frames.
  world.Frames(2);
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 5u);
  w->CancelInvoke("Step");
  EXPECT_FALSE(w->IsInvoking());
  w->Invoke("Jump", 1.f);
  Object::DestroyImmediate(w.get());
  // 1.2 s pass, more than the 1 s delay of "Jump", so the unchanged count shows that the pending
  // call went with the component.
  world.Frames(60);
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 5u);
}

TEST_F(Invokes, FailingCallIsLoggedAndUnknownNamesWarn) {
  auto w = world.Spawn("W").Add<Walker>().component();
  w->Invoke("Fail", 0.f);
  w->Invoke("Step", 0.f);
  w->Invoke("Missing", 0.f);
  EXPECT_FALSE(w->IsInvoking("Missing"));
  world.Frame();
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "Value cannot be null. (Parameter 'target')"));
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "\"Missing\""));
  // Step was due in the same pass right after Fail, so the exception ended only the failing call.
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}), ElementsAre("W.Step@1"));
}

TEST_F(Invokes, SendMessageReachesEveryComponentThatListsTheMethod) {
  auto o = world.Spawn("O");
  auto w = o.Add<Walker>().component();
  o.Add<Plain>();
  o.Add<Listener>();
  // Sent through the Walker but delivered to its whole object, in the order the components were
  // added. Plain lists no methods and is passed over without a warning.
  w->SendMessage("Jump");
  w->SendMessage("Pulse");  // a routine method is started as a routine
  EXPECT_THAT(Trace(), ElementsAre("O.Jump@0", "listener.Jump@0", "pulse@0"));
  w->SendMessage("Nothing");
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "SendMessage \"Nothing\" has no receiver"));
  // The routine started by the message carries the method's name, so it can be stopped by it.
  // Without this, "pulse2" would be a fourth entry in the next frame.
  w->StopRoutine("Pulse");
  world.Frame();
  EXPECT_EQ(Without({"Tick", "PhysicsTick", "LateTick"}).size(), 3u);
}

TEST_F(Invokes, DerivedClassesSeeTheirBasesMethods) {
  auto quiet = world.Spawn("Q").Add<QuietWalker>().component();
  auto loud = world.Spawn("L").Add<LoudWalker>().component();
  quiet->SendMessage("Step");
  loud->SendMessage("Step");
  loud->SendMessage("Shout");
  // Both LoudWalker and its base list Jump. One entry in the trace means the lookup stops at the
  // most derived match.
  loud->SendMessage("Jump");
  EXPECT_THAT(Trace(), ElementsAre("Q.Step@0", "L.Step@0", "shout@0", "loud.Jump@0"));
}

TEST_F(Invokes, InvokeByNameReachesEveryLevelOfAThreeLevelChain) {
  auto crier = world.Spawn("C").Add<Crier>().component();
  // Ring is on Crier's own list, Shout one level up and Step two levels up. Jump is on two of the
  // lists and resolves to LoudWalker's, the nearer one.
  crier->Invoke("Ring", 0.f);
  crier->Invoke("Shout", 0.f);
  crier->Invoke("Step", 0.f);
  crier->Invoke("Jump", 0.f);
  world.Frame();
  EXPECT_THAT(Without({"Tick", "PhysicsTick", "LateTick"}),
              ElementsAre("ring@1", "shout@1", "C.Step@1", "loud.Jump@1"));
  EXPECT_FALSE(world.log().Contains(LogType::Warning, "not an invokable method"));
}

}  // namespace
}  // namespace eng::test
