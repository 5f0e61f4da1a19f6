/*
 * Drives task coroutines by hand and checks the exact order in which they run. Completion sources
 * settle tasks directly, while Loop steps a scheduler and its clock for code that waits on frames
 * or delays. A coroutine runs at once to its first pending await, and its continuation has run by
 * the time SetResult or Frame returns, so trace strings can be compared literally. Frame waits
 * need a live Loop, because its constructor makes its scheduler the current one; two Loops must
 * not overlap, since the end of either clears that shared pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/WhenAll.h"

namespace {

// A scheduler driven by hand, standing in for the world's phases 7 and 9.
struct Loop {
  eng::ManualFrameClock clock;
  // Must stay below clock: members are built in order and destroyed in reverse, so the clock
  // exists before the scheduler takes it and outlasts it.
  std::unique_ptr<eng::TaskScheduler> scheduler = std::make_unique<eng::TaskScheduler>(clock);
  Loop() {
    clock.frame = 1;
    eng::TaskScheduler::SetCurrent(scheduler.get());
  }
  // This body runs before the members are destroyed, so the current pointer is cleared before the
  // scheduler it refers to goes.
  ~Loop() { eng::TaskScheduler::SetCurrent(nullptr); }
  // Both times move forward before either phase runs, so a delay that falls due this frame can end
  // in this frame. Each trace marker is written just ahead of its phase, which places whatever a
  // resumed coroutine appends after it in that phase.
  void Frame(float dt = 0.02f, float unscaledDt = 0.02f, std::string* trace = nullptr) {
    ++clock.frame;
    if (trace) *trace += "|update:";
    clock.scaledTime += dt;
    clock.unscaledTime += unscaledDt;
    scheduler->RunUpdate();
    if (trace) *trace += "|late:";
    scheduler->RunLate();
  }
};

// A failure or cancellation of a is rethrown by the co_await and becomes the outcome of the
// returned task, so tests also use this as a relay for errors.
eng::Task<int> Add(eng::Task<int> a, int b) { co_return co_await a + b; }

// The coroutine keeps only a reference to trace and the bare name pointer, so both must outlive
// the returned task.
eng::Task<> Trace(std::string& trace, eng::Task<int> source, const char* name) {
  trace += std::string(name) + ":wait;";
  int v = co_await source;
  trace += std::string(name) + ":" + std::to_string(v) + ";";
}

}  // namespace

TEST(Task, RunsEagerlyToItsFirstPendingAwait) {
  std::string trace;
  eng::CompletionSource<int> source;
  // The closure needs a name here: a suspended coroutine reaches its captures through the closure
  // object, which must still exist when SetResult resumes it.
  auto body = [&]() -> eng::Task<> {
    trace += "start;";
    co_await eng::CompletedTask();  // completes at once: no suspension
    trace += "ready;";
    co_await source.Task();
    trace += "resumed;";
  };
  auto done = body();
  EXPECT_EQ(trace, "start;ready;");
  EXPECT_EQ(done.Status(), eng::TaskStatus::Pending);
  // Reading the result of a pending task throws; it does not block.
  EXPECT_THROW((void)done.GetResult(), eng::InvalidOperation);

  trace += "set;";
  source.SetResult(1);
  trace += "after;";
  EXPECT_EQ(trace, "start;ready;set;resumed;after;");  // resumed inside SetResult
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  // A source settles once. A second Set call throws, while the Try form reports the refusal by
  // returning false.
  EXPECT_THROW(source.SetResult(2), eng::InvalidOperation);
  EXPECT_FALSE(source.TrySetCanceled());
}

TEST(Task, CompletionSourceResumesEveryAwaiterInOrderWithTheResult) {
  std::string trace;
  eng::CompletionSource<int> source;
  auto a = Trace(trace, source.Task(), "a");
  auto b = Trace(trace, source.Task(), "b");
  auto sum = Add(source.Task(), 10);
  source.SetResult(5);
  EXPECT_EQ(trace, "a:wait;b:wait;a:5;b:5;");
  EXPECT_EQ(sum.GetResult(), 15);
  // Awaiting a completed task later gives the same result.
  EXPECT_EQ(Add(source.Task(), 1).GetResult(), 6);
}

TEST(Task, FailureReachesEveryAwaiterAndIsNotLoggedWhenObserved) {
  eng::LogCapture log;
  eng::CompletionSource<int> source;
  // The exception crosses two levels: the source fails this task, and this task then fails both
  // observers.
  auto failing = Add(source.Task(), 1);
  std::string seen;
  auto observer = [&](eng::Task<int> t, const char* who) -> eng::Task<> {
    try {
      (void)co_await t;
    } catch (const eng::InvalidOperation& e) {
      seen += std::string(who) + ":" + e.Message() + ";";
    }
  };
  auto first = observer(failing, "first");
  auto second = observer(failing, "second");
  source.SetException(std::make_exception_ptr(eng::InvalidOperation("bad")));
  EXPECT_EQ(seen, "first:bad;second:bad;");
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW((void)failing.GetResult(), eng::InvalidOperation);
  // Failures are reported when the last handle goes, so every handle is dropped first; a zero
  // count with handles still held would prove nothing.
  failing = {};
  first = {};
  second = {};
  EXPECT_EQ(log.Count(eng::LogType::Exception), 0u);
}

TEST(Task, UnobservedFailureIsLoggedOnceAndCancellationNever) {
  eng::LogCapture log;
  {
    eng::CompletionSource<> gate;
    // Calling a temporary lambda is fine here because it captures nothing: the gate's task is a
    // parameter and lives in the coroutine frame.
    [](eng::Task<> g) -> eng::Task<> {
      co_await g;
      throw eng::ArgumentNull("source");
    }(gate.Task())
                             .Forget();
    EXPECT_EQ(log.Count(eng::LogType::Exception), 0u);  // still pending
    gate.SetResult();
    EXPECT_EQ(
        log.Texts(eng::LogType::Exception),
        std::vector<std::string>{"System.ArgumentNullException: Value cannot be null. (Parameter 'source')"});
  }
  {
    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception lands in the task and does not leave the call.
    auto held = []() -> eng::Task<> {
      throw eng::Overflow();
      co_return;
    }();
    EXPECT_TRUE(held.IsFaulted());
    EXPECT_EQ(log.Count(eng::LogType::Exception), 1u);  // logged only once the last handle goes
  }
  EXPECT_EQ(log.Count(eng::LogType::Exception), 2u);
  {
    // Throwing OperationCanceled ends the task as canceled, not faulted, which is why the count is
    // still 2 after its handle goes.
    auto canceled = []() -> eng::Task<> {
      throw eng::OperationCanceled();
      co_return;
    }();
    EXPECT_TRUE(canceled.IsCanceled());
    eng::CompletionSource<int> source;
    source.SetCanceled();
    EXPECT_TRUE(Add(source.Task(), 1).IsCanceled());
  }
  EXPECT_EQ(log.Count(eng::LogType::Exception), 2u);
}

TEST(Task, CancellationIsPolledAndEndsTokenWaitsAsCanceled) {
  Loop loop;
  eng::CancellationTokenSource cts;
  int polls = 0;
  // A loop that only polls ends normally; cancelling throws nothing into it.
  auto pollingBody = [&](eng::CancellationToken token) -> eng::Task<int> {
    while (!token.IsCancellationRequested()) {
      ++polls;
      co_await eng::NextFrame();
    }
    co_return polls;
  };
  auto polling = pollingBody(cts.Token());
  auto waiting = [](eng::CancellationToken token) -> eng::Task<> {
    // The delay is ten seconds and the three frames add up to 0.06 s, so only the token can end
    // this wait.
    co_await eng::Delay(10000, false, token);
  }(cts.Token());
  loop.Frame();
  loop.Frame();
  cts.Cancel();
  EXPECT_NO_THROW(cts.Cancel());
  loop.Frame();
  // The count is 1 from the call itself and 1 from each of the first two frames. The third frame
  // resumes the loop, which sees the request and returns 3 without polling again.
  EXPECT_EQ(polling.GetResult(), 3);
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_THROW(waiting.GetResult(), eng::OperationCanceled);
  EXPECT_FALSE(eng::CancellationToken::None().CanBeCanceled());
  EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), eng::OperationCanceled);
}

TEST(Task, FrameWaitsBeginNextFrameInTheirPhase) {
  Loop loop;
  std::string trace;
  auto body = [&]() -> eng::Task<> {
    trace += "a";
    co_await eng::NextFrame();
    trace += "b";
    // Requested during the update phase, yet the late phase of that same frame does not satisfy
    // it: "c" appears one frame after "b".
    co_await eng::NextFrame(eng::TaskTiming::LateUpdate);
    trace += "c";
    co_await eng::NextFrame(eng::TaskTiming::LateUpdate);
    trace += "d";
    co_await eng::NextFrame();
    trace += "e";
  };
  auto task = body();
  for (int i = 0; i < 4; ++i) loop.Frame(0.02f, 0.02f, &trace);
  EXPECT_EQ(trace, "a|update:b|late:|update:|late:c|update:|late:d|update:e|late:");
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(loop.scheduler->PendingCount(), 0u);
}

TEST(Task, ScaledDelaysHoldAtTimeScaleZeroWhileRealDelaysGoOn) {
  Loop loop;
  constexpr float kDt = 1.f / 32.f;  // exact in binary: 4 frames are 125 ms
  auto scaled = []() -> eng::Task<> { co_await eng::Delay(125); }();
  auto real = []() -> eng::Task<> { co_await eng::Delay(125, true); }();
  auto zero = []() -> eng::Task<> { co_await eng::Delay(0); }();
  EXPECT_FALSE(zero.IsCompleted());  // a zero delay still waits for the next frame
  // Four frames of 31.25 ms bring the unscaled time to exactly 125 ms, while the scaled time stays
  // at 0.
  for (int i = 0; i < 4; ++i) loop.Frame(0.f, kDt);
  EXPECT_TRUE(zero.IsCompleted());
  EXPECT_TRUE(real.IsCompleted());
  EXPECT_FALSE(scaled.IsCompleted());
  // Three scaled frames reach 93.75 ms, still short; the fourth lands exactly on 125 ms, and
  // reaching the limit is enough.
  for (int i = 0; i < 3; ++i) loop.Frame(kDt, kDt);
  EXPECT_FALSE(scaled.IsCompleted());
  loop.Frame(kDt, kDt);
  EXPECT_TRUE(scaled.IsCompleted());
}

TEST(Task, WhenAllWaitsForEveryTaskAndKeepsTheFirstFailure) {
  eng::CompletionSource<int> a, b, c;
  auto all = eng::WhenAll(std::vector<eng::Task<int>>{a.Task(), b.Task()});
  b.SetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult(1);
  // Results follow argument order, although b finished before a.
  EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2}));

  eng::CompletionSource<> x, y;
  auto mixed = eng::WhenAll(x.Task(), c.Task(), y.Task());
  y.SetException(std::make_exception_ptr(eng::FormatError("late")));
  c.SetException(std::make_exception_ptr(eng::InvalidOperation("early")));
  EXPECT_FALSE(mixed.IsCompleted());
  // The last task to settle completes the whole. The cancellation comes first in argument order,
  // but a failure outranks it, so the result is faulted.
  x.SetCanceled();
  ASSERT_TRUE(mixed.IsFaulted());
  EXPECT_THROW(mixed.GetResult(), eng::InvalidOperation);  // first in argument order
}

TEST(Task, WaitsEndQuietlyWhenTheSchedulerGoesAway) {
  eng::LogCapture log;
  auto loop = std::make_unique<Loop>();
  int after = 0;
  auto body = [&]() -> eng::Task<> {
    co_await eng::NextFrame();
    ++after;
  };
  auto task = body();
  // Destroying the scheduler cancels the pending wait. The co_await then throws inside the body,
  // so the increment is skipped.
  loop.reset();
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(log.Entries().size(), 0u);
  // Without a running scheduler a frame wait fails loudly.
  auto orphan = []() -> eng::Task<> { co_await eng::NextFrame(); }();
  // The missing scheduler is reported through the task: the call that created it did not throw,
  // and the error surfaces on reading the result.
  EXPECT_THROW(orphan.GetResult(), eng::InvalidOperation);
}
