/*
 * Exercises a pool that keeps released lists and gives back the one whose buffer fits a request
 * best. The pool is static and shared by the tests, so each one has to take out all that it put
 * in, or the next would receive lists it does not expect. Lists are compared by pointer, which
 * shows that they are reused and not copied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/BufferedListPool2.h"
#include "engine/core/Exceptions.h"

namespace {

using Pool = vexa::BufferedListPool2<int>;
using ListPtr = Pool::ListPtr;

ListPtr WithCapacity(int32_t capacity) { return std::make_shared<vexa::BufferedList<int>>(capacity); }
// Only for lists that have a buffer, since it is dereferenced unchecked.
size_t Capacity(const ListPtr& list) { return list->Buffer->size(); }

TEST(BufferedListPool2, GivesTheBestFittingList) {
  const ListPtr four = WithCapacity(4), sixteen = WithCapacity(16), sixtyFour = WithCapacity(64);
  // Gives the list old contents, so that the zero check in the loop below would show a release
  // that did not reset it.
  sixteen->Add(5);
  Pool::Release(sixtyFour);
  Pool::Release(four);
  Pool::Release(sixteen);

  struct Case {
    int32_t request;
    ListPtr expected;
    size_t capacity;
  };
  // 3 takes the list of 4, and 10 takes that of 16. Nothing holds 100, so the largest one left is
  // taken and grown from 64 to 128, the next power of two.
  for (const Case& c : {Case{3, four, 4}, Case{10, sixteen, 16}, Case{100, sixtyFour, 128}}) {
    ListPtr list = Pool::Get(c.request);
    EXPECT_EQ(list, c.expected) << c.request;
    EXPECT_EQ(Capacity(list), c.capacity);
    EXPECT_EQ(list->Length, c.request);
    for (int32_t i = 0; i < c.request; ++i) ASSERT_EQ((*list)[i], 0);  // reset on release
  }
  // Empty pool: a new list.
  ListPtr fresh = Pool::Get(5);
  EXPECT_EQ(Capacity(fresh), 8u);
  EXPECT_EQ(fresh->Length, 5);
  // Without a size, an empty pool gives a list that has no buffer yet.
  EXPECT_FALSE(Pool::Get()->Buffer.has_value());
}

TEST(BufferedListPool2, KeepsFreeListsInAscendingCapacity) {
  const ListPtr a16 = WithCapacity(16), b16 = WithCapacity(16), c64 = WithCapacity(64);
  const ListPtr c32 = WithCapacity(32), c128 = WithCapacity(128);
  for (const ListPtr& l : {c64, a16, c32, c128, b16}) Pool::Release(l);
  // Get() takes the largest each time; equal capacities come out newest first.
  std::vector<ListPtr> order;
  for (int i = 0; i < 5; ++i) {
    ListPtr l = Pool::Get();
    EXPECT_EQ(l->Length, 0);
    order.push_back(l);
  }
  EXPECT_EQ(order, (std::vector<ListPtr>{c128, c64, c32, b16, a16}));
}

TEST(BufferedListPool2, SearchesTheMiddleForTheFirstFit) {
  const ListPtr c4 = WithCapacity(4), c8 = WithCapacity(8), c32 = WithCapacity(32), c64 = WithCapacity(64);
  for (const ListPtr& l : {c4, c8, c32, c64}) Pool::Release(l);
  // 4 and 8 are too small for 20, so the first that fits is 32, although 64 would do as well.
  EXPECT_EQ(Pool::Get(20), c32);
  EXPECT_EQ(Pool::Get(64), c64);  // the largest fits exactly: taken, not grown
  EXPECT_EQ(Capacity(c64), 64u);
  // These two calls also empty the pool for the next test.
  EXPECT_EQ(Pool::Get(), c8);
  EXPECT_EQ(Pool::Get(), c4);
}

TEST(BufferedListPool2, RefusesListsWithoutBuffer) {
  EXPECT_THROW(Pool::Release(nullptr), eng::NullReference);
  EXPECT_THROW(Pool::Release(std::make_shared<vexa::BufferedList<int>>()), eng::NullReference);
  EXPECT_FALSE(Pool::Get()->Buffer.has_value());  // nothing was pooled
  EXPECT_THROW((void)Pool::Get(-1), eng::ArgumentOutOfRange);
}

}  // namespace
