/*
 * Checks single and multicast delegates: when two are equal, what a call runs and returns, and how
 * lists are combined and cut. Free functions append a letter to a shared trace string, so the
 * order of calls can be read as text, while bound methods leave their mark in the object they were
 * bound to. Calling an empty delegate of either kind must throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Delegate.h"

namespace {

// Must point to a live string before FreeA or FreeB is called, as neither checks it. The test that
// calls them sets it and clears it again.
std::string* g_trace = nullptr;
void FreeA() { *g_trace += "a"; }
void FreeB() { *g_trace += "b"; }

struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
  void Other() { hits += 100; }
  int Get() const { return hits; }
};

struct Base {
  virtual ~Base() = default;
  virtual void Speak() { said = "base"; }
  std::string said;
};
struct Derived : Base {
  void Speak() override { said = "derived"; }
};

using Action = eng::Delegate<void()>;

}  // namespace

TEST(Delegate, EqualityIsTargetAndFunctionIdentity) {
  Counter c1, c2;
  auto closure = [] {};
  // A closure gets its identity when it is wrapped. Copying the delegate keeps that identity,
  // while wrapping the same closure once more makes a delegate that compares unequal.
  Action wrapped(closure);
  Action copy = wrapped;
  struct Case {
    Action a, b;
    bool equal;
    const char* what;
  } cases[] = {
      {Action(&c1, &Counter::Hit), Action(&c1, &Counter::Hit), true, "same target, same method"},
      {Action(&c1, &Counter::Hit), Action(&c2, &Counter::Hit), false, "other target"},
      {Action(&c1, &Counter::Hit), Action(&c1, &Counter::Other), false, "other method"},
      {Action(&FreeA), Action(&FreeA), true, "same free function"},
      {Action(&FreeA), Action(&FreeB), false, "other free function"},
      {wrapped, copy, true, "closure and its copy"},
      {wrapped, Action(closure), false, "two wraps of the same closure"},
      {Action(), Action(nullptr), true, "two empty delegates"},
      {Action(), Action(&FreeA), false, "empty and set"},
  };
  for (auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST(Delegate, CallsBoundMembersVirtuallyAndEmptyCallRaises) {
  Counter c;
  eng::Delegate<int()> get(&c, &Counter::Get);
  Action(&c, &Counter::Hit)();
  EXPECT_EQ(get(), 1);

  Derived d;
  // The method is named through Base but called on a Derived, and the override runs, as with any
  // call through a pointer to a virtual member.
  Action speak(&d, &Base::Speak);
  speak();
  EXPECT_EQ(d.said, "derived");
  EXPECT_EQ(speak.Target(), static_cast<Base*>(&d));

  EXPECT_THROW(Action()(), eng::NullReference);
  // A null target with a method gives an empty delegate.
  EXPECT_FALSE(Action(static_cast<Counter*>(nullptr), &Counter::Hit));
}

TEST(MulticastDelegate, CombineInvokesInOrderAndRemoveTakesTheLastMatchingRun) {
  std::string trace;
  g_trace = &trace;
  using Multi = eng::MulticastDelegate<void()>;
  Action a(&FreeA), b(&FreeB);

  Multi m = a + b + a;
  m();
  EXPECT_EQ(trace, "aba");

  // Subtraction leaves m itself alone, so each case starts from "aba" again.
  struct Case {
    Multi removed;
    const char* expected;
  } cases[] = {
      {m - a, "ab"},         // the last a goes
      {m - (a + b), "a"},    // a contiguous run is removed as a whole
      {m - (b + b), "aba"},  // no such run: unchanged
      {m - m, ""},
  };
  for (auto& c : cases) {
    trace.clear();
    // m - m is empty and would throw if called, so it is skipped and the trace stays "".
    if (c.removed) c.removed();
    EXPECT_EQ(trace, c.expected);
  }
  EXPECT_FALSE(m - m);
  EXPECT_TRUE((a + b) == (Multi(a) + b));
  EXPECT_THROW(Multi()(), eng::NullReference);
  // The trace string is about to go out of scope, so the global must not keep its address.
  g_trace = nullptr;
}

TEST(MulticastDelegate, ReturnsTheLastResult) {
  eng::Delegate<int(int)> twice([](int x) { return 2 * x; });
  eng::Delegate<int(int)> square([](int x) { return x * x; });
  // For 5 the handlers give 10 and 25; both run in order and the result of the last one is
  // returned.
  EXPECT_EQ((twice + square)(5), 25);
  EXPECT_EQ((square + twice)(5), 10);
}
