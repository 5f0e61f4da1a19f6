// The routine runner on its own, driven phase by phase as the world drives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace {

// Drives the routine scheduler without a world, using a hand-set clock and calling its phases in
// the order of a frame. The driver and the routines append to a string, where "|" opens a frame
// and "P", "U" and "E" mark the physics, update and end-of-frame passes; what follows a letter ran
// in that pass. Comparing the whole string therefore pins down both the order and the phase of
// each step. The driver also makes its scheduler the current one, which tasks awaiting a routine
// need because they name no scheduler themselves.
struct Loop {
  eng::ManualFrameClock clock;
  // Built from the clock, so the clock must stay declared above it: members are constructed in
  // that order and destroyed in reverse.
  eng::RoutineScheduler routines{clock};
  std::string trace;
  Loop() {
    clock.frame = 1;
    eng::RoutineScheduler::SetCurrent(&routines);
  }
  // The body of a destructor runs before the members are destroyed, so the scheduler is no longer
  // the current one when it goes away.
  ~Loop() { eng::RoutineScheduler::SetCurrent(nullptr); }
  // One frame: `steps` physics steps, then continuations, then end of frame.
  void Frame(float dt = 0.02f, float unscaledDt = 0.02f, int steps = 1) {
    ++clock.frame;
    trace += "|";
    for (int i = 0; i < steps; ++i) {
      trace += "P";
      routines.RunPhysicsStep();
    }
    trace += "U";
    // The clocks move after the physics steps and before the update pass, so timed waits checked
    // in RunUpdate already see this frame's time.
    clock.scaledTime += dt;
    clock.unscaledTime += unscaledDt;
    routines.RunUpdate();
    trace += "E";
    routines.RunEndOfFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

// Stand-in hosts: the runner only uses them as keys and log context.
int g_hostA = 0, g_hostB = 0;
// The address is that of an int, distinct for each host. It may be compared and passed on but
// never dereferenced as an Object.
const eng::Object* const kHostA = reinterpret_cast<const eng::Object*>(&g_hostA);
const eng::Object* const kHostB = reinterpret_cast<const eng::Object*>(&g_hostB);

// Writes its name once per step and "name!" when it ends, `steps` frames after its start: with 2
// it gives "a" in the start call, "a", then "a!". With 0 it ends inside its first step. The trace
// is held by reference and must outlive the routine.
eng::Routine Ticker(std::string& trace, const char* name, int steps) {
  for (int i = 0; i < steps; ++i) {
    trace += name;
    co_yield nullptr;
  }
  trace += std::string(name) + "!";
}

}  // namespace

TEST(Routine, FirstStepRunsInsideStartThenOncePerFrameInSuspensionOrder) {
  Loop loop;
  auto a = loop.routines.Start(kHostA, Ticker(loop.trace, "a", 2));
  EXPECT_EQ(loop.trace, "a");  // inside the start call
  loop.routines.Start(kHostB, Ticker(loop.trace, "b", 1));
  // Started again in the same frame: still waits for the next frame.
  loop.Frame();
  loop.Frame();
  loop.Frame();
  EXPECT_EQ(loop.trace, "ab|PUab!E|PUa!E|PUE");
  EXPECT_FALSE(a.IsRunning());
  // The handle still tests true after the end: it tells that a routine was started, while
  // IsRunning tells whether it still goes on.
  EXPECT_TRUE(a);
  EXPECT_EQ(loop.routines.RunningCount(), 0u);
}

TEST(Routine, NestedChildRunsAtOnceAndTheParentResumesInTheFrameTheChildEnds) {
  Loop loop;
  auto parent = [](std::string& t) -> eng::Routine {
    t += "p1";
    co_yield Ticker(t, "c", 2);
    t += "p2";
    co_yield Ticker(t, "d", 0);  // ends in its first step: the parent goes straight on
    t += "p3";
  };
  loop.routines.Start(kHostA, parent(loop.trace));
  EXPECT_EQ(loop.trace, "p1c");
  loop.Frames(2);
  // In the second frame "c!" ends the child, and in that same pass the parent writes p2, runs the
  // whole of d and goes on to p3 without waiting for another frame.
  EXPECT_EQ(loop.trace, "p1c|PUcE|PUc!p2d!p3E");
  EXPECT_EQ(loop.routines.RunningCount(), 0u);
}

TEST(Routine, StopsByHandleByNameFromInsideAndForAHost) {
  Loop loop;
  std::string t;
  auto h1 = loop.routines.Start(kHostA, Ticker(t, "1", 100), "Blink");
  auto h2 = loop.routines.Start(kHostA, Ticker(t, "2", 100), "Blink");
  auto h3 = loop.routines.Start(kHostA, Ticker(t, "3", 100), "Move");
  auto h4 = loop.routines.Start(kHostB, Ticker(t, "4", 100), "Blink");
  eng::RoutineHandle self;
  // The coroutine reaches its captures through the lambda object, so the lambda is kept in a local
  // for as long as the routine runs.
  auto selfStopper = [&]() -> eng::Routine {
    // Start runs the first step before it returns, so `self` is still empty here. The yield lets
    // the assignment happen before Stop uses the handle.
    co_yield nullptr;
    loop.routines.Stop(self);  // from inside: this step still finishes
    t += "S";
    co_yield nullptr;
    t += "never";
  };
  self = loop.routines.Start(kHostB, selfStopper());

  loop.routines.Stop(kHostA, "Blink");
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_FALSE(h2.IsRunning());
  EXPECT_TRUE(h3.IsRunning());
  EXPECT_TRUE(h4.IsRunning());  // same name, other host
  loop.routines.Stop(h4);
  // Only host A's remaining routine ends. The self-stopping one belongs to host B and still gets
  // its step in the next frame.
  loop.routines.StopAll(kHostA);
  EXPECT_FALSE(h3.IsRunning());
  t.clear();
  loop.Frames(2);
  EXPECT_EQ(t, "S");
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(loop.routines.RunningCount(), 0u);
}

TEST(Routine, StopFromAnotherRoutineDuringTheSamePassIsSafe) {
  Loop loop;
  std::string t;
  eng::RoutineHandle victim;
  auto killer = [&]() -> eng::Routine {
    co_yield nullptr;
    t += "k";
    loop.routines.Stop(victim);
    loop.routines.Start(kHostA, Ticker(t, "n", 1));  // started mid-pass: first step now, then next frame
  };
  loop.routines.Start(kHostA, killer());
  // Started after the killer, so its step would come later in the same pass. The missing "v" shows
  // that a routine stopped during a pass is skipped even when its turn was due.
  victim = loop.routines.Start(kHostA, Ticker(t, "v", 5));
  t.clear();
  loop.Frames(2);
  // "k" and the first "n" come in frame one, "n!" in frame two: the routine added during the pass
  // is not stepped a second time by it.
  EXPECT_EQ(t, "knn!");
}

TEST(Routine, ScaledWaitsHoldAtTimeScaleZeroWhileRealWaitsGoOn) {
  Loop loop;
  std::string t;
  auto waiter = [](std::string& t, bool real) -> eng::Routine {
    if (real)
      co_yield eng::WaitRealSeconds{0.0625f};
    else
      co_yield eng::WaitSeconds{0.0625f};
    t += real ? "R" : "S";
  };
  auto zero = [](std::string& t) -> eng::Routine {
    co_yield eng::WaitSeconds{0.f};
    t += "0";
  };
  loop.routines.Start(kHostA, waiter(t, false));
  loop.routines.Start(kHostA, waiter(t, true));
  loop.routines.Start(kHostA, zero(t));
  EXPECT_EQ(t, "");  // a wait of 0 still yields
  // 1/32 and 0.0625 are exact in binary, so two frames add up to the wait with no rounding and the
  // end falls on the second frame for certain.
  constexpr float kDt = 1.f / 32.f;
  loop.Frame(0.f, kDt);
  EXPECT_EQ(t, "0");
  loop.Frame(0.f, kDt);
  EXPECT_EQ(t, "0R");
  for (int i = 0; i < 10; ++i) loop.Frame(0.f, kDt);
  EXPECT_EQ(t, "0R");
  // The ten frames at scale 0 added nothing to the scaled wait. It needs two frames of its own
  // clock, so it still holds after this one.
  loop.Frame(kDt, kDt);
  EXPECT_EQ(t, "0R");
  loop.Frame(kDt, kDt);
  EXPECT_EQ(t, "0RS");
}

TEST(Routine, PolledWaitsEndOfFrameAndPhysicsStepWaits) {
  Loop loop;
  bool open = false;
  int busy = 2;
  struct Countdown final : eng::WaitObject {
    int left = 2;
    // Like the predicate of WaitWhile, it changes with each call: true, true, then false at the
    // third check.
    bool KeepWaiting() override { return left-- > 0; }
  };
  auto body = [&](std::string& t) -> eng::Routine {
    co_yield eng::WaitUntil{[&] { return open; }};
    t += "until";
    // The counter goes 2, 1, 0, so the answers are wait, wait, go on, in frames 2, 3 and 4. The
    // test relies on exactly one check per frame, as the predicate changes state each time it is
    // asked.
    co_yield eng::WaitWhile{[&] { return busy-- > 0; }};
    t += "while";
    co_yield Countdown{};
    t += "custom";
    co_yield eng::WaitEndOfFrame{};
    t += "eof";
    co_yield eng::WaitPhysicsStep{};
    t += "phys";
    co_yield eng::WaitPhysicsStep{};
    t += "phys2";
  };
  open = true;  // already true: the first check is still next frame
  loop.routines.Start(kHostA, body(loop.trace));
  loop.Frames(3);
  EXPECT_EQ(loop.trace, "|PUuntilE|PUE|PUE");  // the predicate is false at checks 1 and 2
  loop.trace.clear();
  loop.Frames(3);
  EXPECT_EQ(loop.trace, "|PUwhileE|PUE|PUE");
  loop.trace.clear();
  // No physics step in this frame (time scale 0); the end-of-frame wait ends in the same frame.
  loop.Frame(0.f, 0.02f, 0);
  EXPECT_EQ(loop.trace, "|UcustomEeof");
  loop.trace.clear();
  // A physics-step wait yielded inside a step's pass waits for the following step.
  loop.Frame(0.02f, 0.02f, 2);
  EXPECT_EQ(loop.trace, "|PphysPphys2UE");
}

TEST(Routine, FailureEndsTheRoutineAndItsParentsAndIsLoggedOnce) {
  eng::LogCapture log;
  Loop loop;
  auto child = [](std::string& t) -> eng::Routine {
    t += "c";
    co_yield nullptr;
    throw eng::KeyNotFound();
  };
  auto parent = [&](std::string& t) -> eng::Routine {
    // The child fails in frame 1, while the parent is suspended here. The parent is ended with it
    // rather than resumed, and the log entry names the host they were started on.
    co_yield child(t);
    t += "parent-after";
  };
  auto h = loop.routines.Start(kHostA, parent(loop.trace));
  auto other = loop.routines.Start(kHostA, Ticker(loop.trace, "o", 3));
  loop.Frames(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(loop.trace.find("parent-after"), std::string::npos);
  auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(
      entries[0].text,
      "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary.");
  EXPECT_EQ(entries[0].context, kHostA);
  // With 3 steps it would end in frame 3, so after two frames it is still due one more step.
  EXPECT_TRUE(other.IsRunning());  // the frame goes on
}

TEST(Routine, WaitsForAnotherRoutineAndResumesInTheFrameItEnds) {
  Loop loop;
  auto target = loop.routines.Start(kHostB, Ticker(loop.trace, "t", 2));
  auto waiter = [&](std::string& t) -> eng::Routine {
    co_yield target;
    t += "W";
  };
  loop.routines.Start(kHostA, waiter(loop.trace));
  loop.Frames(3);
  // The waiter resumes in the same update pass in which its target ends: "W" directly follows
  // "t!".
  EXPECT_EQ(loop.trace, "t|PUtE|PUt!WE|PUE");
}

TEST(Routine, TaskAwaitsARoutineSteppedOncePerFrameAndGetsItsFailure) {
  eng::LogCapture log;
  Loop loop;
  auto run = [](std::string& t) -> eng::Task<int> {
    co_await Ticker(t, "r", 2);
    t += "T";
    co_return 7;
  };
  auto task = run(loop.trace);
  EXPECT_EQ(loop.trace, "r");
  loop.Frames(2);
  // The task's code up to the await and the routine's first step run inside the call, and "T"
  // follows "r!" in the pass where the routine ends.
  EXPECT_EQ(loop.trace, "r|PUrE|PUr!TE");
  EXPECT_EQ(task.GetResult(), 7);

  auto failing = []() -> eng::Routine {
    co_yield nullptr;
    throw eng::FormatError();
  };
  auto catcher = [](eng::Routine r) -> eng::Task<> { co_await std::move(r); };
  auto failed = catcher(failing());
  loop.Frame();
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.GetResult(), eng::FormatError);
  EXPECT_EQ(log.Count(eng::LogType::Exception), 0u);  // the task has it; the runner does not log

  // A handle of a routine started elsewhere: the task resumes when it ends.
  auto handle = loop.routines.Start(kHostA, Ticker(loop.trace, "h", 1));
  auto byHandle = [](eng::RoutineHandle h) -> eng::Task<> { co_await h; };
  auto waiting = byHandle(handle);
  EXPECT_FALSE(waiting.IsCompleted());
  loop.routines.Stop(handle);
  // A stop counts as a normal end for whoever awaits the handle: the task completes inside the
  // Stop call, neither cancelled nor faulted.
  EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST(Routine, RunnerGoingAwayDestroysRoutinesAndEndsAwaitingTasksQuietly) {
  eng::LogCapture log;
  // Held by pointer so that the scheduler can be destroyed while the handle and the task are still
  // there to be examined.
  auto loop = std::make_unique<Loop>();
  struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
  };
  int destroyed = 0;
  auto holder = [](int* d) -> eng::Routine {
    // Lives in the coroutine frame of a routine that never ends by itself, so its destructor runs
    // only when the frame is destroyed. A count of 1 shows that this happened exactly once.
    Probe p{d};
    while (true) co_yield nullptr;
  };
  auto h = loop->routines.Start(kHostA, holder(&destroyed));
  auto wait = [](eng::RoutineHandle h) -> eng::Task<> { co_await h; };
  auto task = wait(h);
  loop.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(h.IsRunning());
  // Unlike a stop, the loss of the scheduler cancels the awaiting task.
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(log.Entries().size(), 0u);
}
