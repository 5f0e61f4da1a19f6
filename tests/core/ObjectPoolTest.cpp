/*
 * Exercises a generic object pool and the list pools. Objects move from Get to the user and back
 * through Release onto a free stack, with counts for all, active and inactive ones. The ObjectPool
 * tests build their own pool, while the list pools are reached through static calls and so keep
 * their lists between calls. Lists must come back empty but with their storage kept, which is the
 * gain of pooling them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BufferedListPool.h"
#include "core/DisposableList.h"
#include "core/ListPool.h"
#include "core/ObjectPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace {

using vexa::ObjectPool;

// Compared with the logged text in full, so a change of wording in the pool has to be made here
// too.
const char* const kRepeatRelease =
    "Internal error. Trying to destroy object that is already released to pool.";

struct Widget {
  int uses = 0;
};

// With no callbacks given, the pool makes the objects itself. The total counts objects handed out
// as well as those waiting, so reuse leaves it at 2.
TEST(ObjectPool, CountsAndReusesTheLastReturnedObject) {
  ObjectPool<Widget> pool(nullptr, nullptr);
  auto a = pool.Get();
  auto b = pool.Get();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countActive(), 2);
  EXPECT_EQ(pool.countInactive(), 0);

  pool.Release(a);
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(pool.countAll(), 2);

  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(pool.Get(), b);  // last in, first out
  EXPECT_EQ(pool.Get(), a);

  pool.Release(a);
  // Clearing resets the total to 0 even though b is still out. The test keeps a alive through its
  // own pointer, so a new object cannot reuse its address and the last check is meaningful.
  pool.Clear();
  EXPECT_EQ(pool.countAll(), 0);
  EXPECT_EQ(pool.countInactive(), 0);
  EXPECT_NE(pool.Get(), a);
}

// The create function runs only when the free stack is empty, so once for two Get calls. The get
// callback runs for new and reused objects alike, which is why uses ends at 2.
TEST(ObjectPool, RunsItsCallbacks) {
  std::vector<std::string> calls;
  int created = 0;
  ObjectPool<Widget> pool(
      [&] {
        ++created;
        return std::make_shared<Widget>();
      },
      [&](Widget& w) {
        ++w.uses;
        calls.push_back("get");
      },
      [&](Widget&) { calls.push_back("release"); });
  auto w = pool.Get();
  pool.Release(w);
  EXPECT_EQ(pool.Get(), w);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(w->uses, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"get", "release", "get"}));
}

// A refused release must have no side effects: the release callback is not run again and the
// object is not stacked twice, or two users would later share it.
TEST(ObjectPool, RepeatReleaseIsReportedAndRefused) {
  eng::LogCapture log;
  int releases = 0;
  ObjectPool<Widget> pool(nullptr, [&](Widget&) { ++releases; });
  auto a = pool.Get();
  auto b = pool.Get();
  pool.Release(a);
  pool.Release(a);
  EXPECT_EQ(log.Texts(eng::LogType::Error), std::vector<std::string>{kRepeatRelease});
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(pool.countInactive(), 1);
  // Handed to one user only.
  EXPECT_EQ(pool.Get(), a);
  EXPECT_NE(pool.Get(), a);

  // Only the top of the free stack is checked.
  pool.Release(a);
  pool.Release(b);
  // Here b is on top, so the check does not match a and the error count stays at 1.
  pool.Release(a);
  EXPECT_EQ(log.Count(eng::LogType::Error), 1u);
}

// An empty create function matters only once the pool has to make something: Get throws on the
// empty pool but works after an object has been released into it. Releasing null throws and leaves
// the stack unchanged.
TEST(ObjectPool, MissingCreateFunctionOrObject) {
  ObjectPool<Widget> pool(ObjectPool<Widget>::Create(), nullptr, nullptr);
  EXPECT_THROW((void)pool.Get(), eng::NullReference);
  pool.Release(std::make_shared<Widget>());
  EXPECT_NO_THROW((void)pool.Get());
  EXPECT_THROW(pool.Release(nullptr), eng::ArgumentNull);
  EXPECT_EQ(pool.countInactive(), 0);
}

// Releasing null is ignored here, unlike in ObjectPool. The capacity check shows that emptying the
// list does not free its storage.
TEST(ListPool, ReturnsTheReleasedListEmpty) {
  auto list = vexa::ListPool<Widget*>::Get();
  list->resize(5);
  const auto capacity = list->capacity();
  vexa::ListPool<Widget*>::Release(list);
  EXPECT_TRUE(list->empty());  // emptied at release, not only when handed out again
  vexa::ListPool<Widget*>::Release(nullptr);
  auto again = vexa::ListPool<Widget*>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(again->capacity(), capacity);
}

// A request for 10 gives a buffer of 16. Release also clears the used slots, so the pool keeps no
// pointer to w. The last Get finds the pool empty, as again is still out, and the new list has no
// buffer until one is needed.
TEST(BufferedListPool, GivesClearedListsThatKeepTheirCapacity) {
  using Pool = vexa::BufferedListPool<Widget*>;
  auto list = Pool::Get(10);
  EXPECT_EQ(list->Buffer->size(), 16u);
  EXPECT_EQ(list->Length, 0);
  Widget w;
  list->Add(&w);
  Pool::Release(list);
  Pool::Release(nullptr);
  auto again = Pool::Get();
  EXPECT_EQ(again, list);
  EXPECT_EQ(again->Length, 0);
  EXPECT_EQ(again->Buffer->size(), 16u);
  EXPECT_EQ((*again->Buffer)[0], nullptr);
  EXPECT_FALSE(Pool::Get()->Buffer.has_value());
}

TEST(DisposableList, DisposeReturnsItToItsPool) {
  using Pool = vexa::DisposableListPool<Widget*>;
  auto list = Pool::Get();
  Widget w;
  list->push_back(&w);
  EXPECT_EQ(Pool::ActiveCount(), 1);
  list->Dispose();
  EXPECT_EQ(Pool::InactiveCount(), 1);
  EXPECT_EQ(Pool::ActiveCount(), 0);
  EXPECT_EQ(Pool::Count(), 1);
  auto again = Pool::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());

  // This list lives on the stack and did not come from the pool, so it has no shared owner that
  // could be handed back, and Dispose throws.
  vexa::DisposableList<Widget*> unshared;
  EXPECT_THROW(unshared.Dispose(), eng::InvalidOperation);

  again->Dispose();
  Pool::Clear();
  EXPECT_EQ(Pool::Count(), 0);
  EXPECT_EQ(Pool::InactiveCount(), 0);
}

}  // namespace
