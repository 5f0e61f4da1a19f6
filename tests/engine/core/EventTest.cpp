/*
 * Checks how an event keeps and calls its subscribers: in order of subscription, duplicates
 * included, from a list fixed when the raise begins. An exception from a handler ends the raise,
 * and changes made by several threads at once must not be lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"

namespace {
struct Recorder {
  std::string trace;
  void A(int) { trace += "a"; }
  void B(int) { trace += "b"; }
};
using IntEvent = eng::Event<void(int)>;
using Handler = IntEvent::Handler;
}  // namespace

TEST(Event, DuplicatesRunTwiceAndUnsubscribeRemovesTheLastMatch) {
  Recorder r;
  IntEvent ev;
  Handler a(&r, &Recorder::A), b(&r, &Recorder::B);
  ev += a;
  ev += b;
  ev += a;
  ev.Raise(1);
  EXPECT_EQ(r.trace, "aba");

  r.trace.clear();
  ev -= a;  // the later a goes, the order of the rest stays
  ev.Raise(1);
  EXPECT_EQ(r.trace, "ab");

  EXPECT_FALSE(ev.Unsubscribe(Handler([](int) {})));  // an unrelated closure matches nothing
  // Each removal takes one entry: the list goes from a, b to b and then to nothing.
  ev -= a;
  ev -= b;
  EXPECT_EQ(ev.Count(), 0u);
  ev.Raise(1);  // no subscriber: nothing happens
}

TEST(Event, RaiseUsesTheListAsItWasWhenTheRaiseBegan) {
  IntEvent ev;
  std::string trace;
  Handler late([&](int) { trace += "late"; });
  Handler second([&](int) { trace += "second;"; });
  // Declared after the other two handlers because its closure refers to both. It changes the event
  // while that event is being raised.
  Handler first([&](int) {
    trace += "first;";
    ev -= second;  // removed during the raise: still runs this time
    ev += late;    // added during the raise: runs from the next raise on
  });
  ev += first;
  ev += second;
  ev.Raise(0);
  EXPECT_EQ(trace, "first;second;");
  trace.clear();
  ev.Raise(0);
  EXPECT_EQ(trace, "first;late");
}

TEST(Event, ThrowingHandlerStopsTheRaiseAndPropagates) {
  IntEvent ev;
  int after = 0;
  // Throws only for positive values, so one event serves both halves: Raise(1) stops before the
  // second handler, and Raise(0) then shows that both are still subscribed.
  ev += Handler([](int v) {
    if (v > 0) throw eng::InvalidOperation("boom");
  });
  ev += Handler([&](int) { ++after; });
  EXPECT_THROW(ev.Raise(1), eng::InvalidOperation);
  EXPECT_EQ(after, 0);
  ev.Raise(0);
  EXPECT_EQ(after, 1);
}

TEST(Event, SubscribingFromManyThreadsLosesNothing) {
  IntEvent ev;
  std::atomic<int> calls{0};
  constexpr int kThreads = 8, kEach = 200;
  std::vector<std::thread> threads;
  // Sized up front, so the inner lists stay in place while threads already running refer to them.
  // Each thread works only on its own list.
  std::vector<std::vector<Handler>> handlers(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) handlers[t].emplace_back([&](int) { ++calls; });
    threads.emplace_back([&, t] {
      for (auto& h : handlers[t]) ev += h;
      for (int i = 0; i < kEach; i += 2) ev -= handlers[t][i];
    });
  }
  for (int i = 0; i < 50; ++i) ev.Raise(0);  // raising meanwhile sees whole lists only
  for (auto& th : threads) th.join();
  // Each thread adds 200 handlers and takes away the 100 with even index, which leaves 8 * 100 =
  // 800.
  EXPECT_EQ(ev.Count(), static_cast<size_t>(kThreads * kEach / 2));
  // The raises made during the changes have counted an unpredictable number of calls, so counting
  // starts afresh.
  calls = 0;
  ev.Raise(0);
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}
