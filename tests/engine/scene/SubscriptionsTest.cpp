// Subscriptions end with their owner: delegates bound to destroyed objects, guarded closures and
// connections kept as members, over events and the world's callback lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/IfAlive.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

// One function-local static serves the whole test program, so a handler left behind by one test
// would still be there in the next; the fixture clears the event on both sides of each test for
// that reason.
Event<void(bool)>& PausedEvent() {
  static Event<void(bool)> event;
  return event;
}

class Listener : public Behaviour {
 public:
  int calls = 0;
  std::string* trace = nullptr;
  // Runs after the call is counted and traced, so a test can destroy other subscribers from here
  // while the raise is still going through the list.
  std::function<void()> onPaused;

  void Paused(bool) {
    ++calls;
    if (trace) *trace += name();
    if (onPaused) onPaused();
  }
};

// Keeps its subscription as a member connection.
class Holder : public Behaviour {
 public:
  int calls = 0;
  // The default initialiser connects while the component is being constructed, so each Holder is
  // subscribed as soon as it exists. The member owns the subscription: destroying the component
  // destroys the connection, which removes the entry.
  Connection paused = PausedEvent().Connect({this, &Holder::Paused});
  void Paused(bool) { ++calls; }
};

class Subscriptions : public ::testing::Test {
 protected:
  void SetUp() override { PausedEvent().Clear(); }
  void TearDown() override { PausedEvent().Clear(); }

  // Destroys at once and runs a frame, so the object's memory is gone before the next raise.
  void DestroyAndRelease(Object* o) {
    Object::DestroyImmediate(o);
    world.Frame();
  }

  testing::TestWorld world;
};

TEST_F(Subscriptions, AStaticEventSkipsAndDropsADestroyedSubscriber) {
  auto listener = world.Spawn("L").Add<Listener>().component();
  PausedEvent() += {listener.get(), &Listener::Paused};
  PausedEvent().Raise(true);
  EXPECT_EQ(listener->calls, 1);

  DestroyAndRelease(listener->sceneObject());
  EXPECT_EQ(PausedEvent().Count(), 1u) << "dropped at the next raise, not before";
  PausedEvent().Raise(true);  // would run on freed memory
  EXPECT_EQ(PausedEvent().Count(), 0u);
}

// Handlers run in the order they were added, so the trace reads as a record of who was reached.
// A's hook destroys B before B's turn: the trace is "AC" instead of "ABC", and the dead entry is
// dropped within that same raise, leaving 2 of 3.
TEST_F(Subscriptions, ASubscriberDestroyedEarlierInTheSameRaiseIsSkipped) {
  std::string trace;
  auto first = world.Spawn("A").Add<Listener>().component();
  auto second = world.Spawn("B").Add<Listener>().component();
  auto third = world.Spawn("C").Add<Listener>().component();
  for (const auto& l : {first, second, third}) {
    l->trace = &trace;
    PausedEvent() += {l.get(), &Listener::Paused};
  }
  first->onPaused = [&] { Object::DestroyImmediate(second->sceneObject()); };
  PausedEvent().Raise(false);
  EXPECT_EQ(trace, "AC");
  EXPECT_EQ(PausedEvent().Count(), 2u);
}

TEST_F(Subscriptions, EqualityAndRemovalStayByTargetAndMethod) {
  auto listener = world.Spawn("L").Add<Listener>().component();
  // The same handler is added twice and both entries count. Unsubscribing with a freshly built
  // handler works because equality looks at target and method, and it takes out one entry: 2
  // becomes 1, so the raise calls the listener once.
  Event<void(bool)>::Handler h(listener.get(), &Listener::Paused);
  PausedEvent() += h;
  PausedEvent() += h;
  EXPECT_TRUE(PausedEvent().Unsubscribe({listener.get(), &Listener::Paused}));
  EXPECT_EQ(PausedEvent().Count(), 1u);
  PausedEvent().Raise(true);
  EXPECT_EQ(listener->calls, 1);
}

TEST_F(Subscriptions, AMemberConnectionDisconnectsWithItsComponent) {
  auto holder = world.Spawn("H").Add<Holder>().component();
  EXPECT_TRUE(holder->paused.connected());
  PausedEvent().Raise(true);
  EXPECT_EQ(holder->calls, 1);
  // Unlike a plain bound delegate, whose entry stays until the next raise, this one is already
  // gone when the count is read, with no raise in between.
  DestroyAndRelease(holder->sceneObject());
  EXPECT_EQ(PausedEvent().Count(), 0u) << "the connection went with the component's memory";
  PausedEvent().Raise(true);
}

TEST_F(Subscriptions, ConnectionsDisconnectMoveAndOutliveTheirEvent) {
  int calls = 0;
  Connection kept;
  {
    // The inner scope ends the event's life before that of `kept`, which must then report itself
    // as disconnected and accept a late Disconnect.
    Event<void()> local;
    Connection c = local.Connect([&] { ++calls; });
    local.Raise();
    kept = std::move(c);
    EXPECT_FALSE(c.connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(kept.connected());
    // Disconnected before the second raise, so its 10 is never added: one call from each of the
    // two raises gives 2.
    Connection other = local.Connect([&] { calls += 10; });
    other.Disconnect();
    EXPECT_FALSE(other.connected());
    local.Raise();
    EXPECT_EQ(calls, 2);
  }
  EXPECT_FALSE(kept.connected());
  kept.Disconnect();  // the event is gone: nothing to do
}

TEST_F(Subscriptions, GuardedClosuresRunWhileTheirObjectLives) {
  auto listener = world.Spawn("L").Add<Listener>().component();
  Listener* raw = listener.get();
  // The closure holds a bare pointer, and the guard is what keeps it from running once the object
  // is gone. While the object lives, the closure's own result comes through, here 1; afterwards
  // the caller gets a value-initialised int, 0.
  auto guarded = IfAlive(raw, [raw] { return ++raw->calls; });
  EXPECT_EQ(guarded(), 1);
  PausedEvent() += IfAlive(raw, [raw](bool) { ++raw->calls; });
  PausedEvent().Raise(true);
  EXPECT_EQ(listener->calls, 2);

  DestroyAndRelease(raw->sceneObject());
  EXPECT_EQ(guarded(), 0) << "skipped: a default result";
  PausedEvent().Raise(true);
  EXPECT_EQ(PausedEvent().Count(), 0u);
  EXPECT_EQ(IfAlive(static_cast<const Object*>(nullptr), [] { return 7; })(), 0) << "no object: never runs";
}

TEST_F(Subscriptions, TheWorldsCallbackListsDropDestroyedTargetsAndKeepConnections) {
  auto listener = world.Spawn("L").Add<Listener>().component();
  // Two kinds of entry share the list: a delegate bound to the listener and a connection held by
  // the test. Destroying the listener removes the first, so the size falls to 1 while `plain` goes
  // on from 1 to 2; the connection ends at its explicit Disconnect.
  world->appPaused.Add({listener.get(), &Listener::Paused});
  int plain = 0;
  Connection c = world->appPaused.Connect([&](bool) { ++plain; });
  world->InjectPause(true);
  world.Frame();
  EXPECT_EQ(listener->calls, 1);
  EXPECT_EQ(plain, 1);

  DestroyAndRelease(listener->sceneObject());
  world->InjectPause(false);
  world.Frame();
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(world->appPaused.size(), 1u);
  c.Disconnect();
  EXPECT_TRUE(world->appPaused.empty());
}

}  // namespace
}  // namespace eng::test
