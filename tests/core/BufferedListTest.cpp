/*
 * Covers a growable list that exposes its raw buffer and its Length, and the lists built on it
 * that hand their storage to a callback. Slots past Length exist and can be read and written, so
 * many tests look at the whole buffer as well as at the elements in use. "No buffer" is a state of
 * its own, distinct from a buffer of size zero, and the two fail with different exceptions. The
 * helpers below show a list's capacity, its contents in use, or build one from values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <forward_list>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BufferedList.h"
#include "core/VaryingList.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace {

using vexa::BufferedList;

// Gives -1 for a list without a buffer, which keeps it apart from a capacity of 0. The constructor
// reads -1 in the same way, so the tables below can use it for both.
int32_t Capacity(const BufferedList<int>& list) {
  return list.Buffer ? static_cast<int32_t>(list.Buffer->size()) : -1;
}

// Goes through the list's own iteration and so sees only the elements within Length.
std::vector<int> Contents(const BufferedList<int>& list) {
  std::vector<int> out;
  for (int v : list) out.push_back(v);
  return out;
}

// The buffer is exactly as long as the values, so the next element added forces it to grow.
BufferedList<int> Of(std::vector<int> values) { return BufferedList<int>(values); }

TEST(BufferedList, NewListHasNoBufferAndAnswersAsEmpty) {
  BufferedList<int> list;
  EXPECT_FALSE(list.Buffer.has_value());
  EXPECT_FALSE(list.Contains(0));
  EXPECT_EQ(list.IndexOf(0), -1);
  // Pop on an empty list gives the default value, whereas the indexer and Last throw when there is
  // no buffer.
  EXPECT_EQ(list.Pop(), 0);
  EXPECT_EQ(list.ToArray(), nullptr);
  EXPECT_EQ(list.ToApproximateArray(), nullptr);
  EXPECT_TRUE(Contents(list).empty());
  EXPECT_THROW((void)list[0], eng::NullReference);
  EXPECT_THROW((void)list.Last(), eng::NullReference);
  list.Add(7);
  EXPECT_EQ(Capacity(list), 4);
  EXPECT_EQ(list.Length, 1);
}

TEST(BufferedList, GrowthByAddDoublesFromFour) {
  struct Case {
    int32_t initialCapacity;  // -1: no buffer
    int adds;
    int32_t expected;
  };
  // A full buffer doubles but never grows to less than 4: 1 becomes 4, 3 becomes 6, 6 becomes 12,
  // and 17 adds go through 4, 8 and 16 to 32.
  const Case cases[] = {
      {-1, 1, 4},  {0, 0, 0}, {0, 1, 4}, {0, 4, 4}, {0, 5, 8},  {0, 9, 16},
      {0, 17, 32}, {3, 3, 3}, {3, 4, 6}, {1, 2, 4}, {6, 7, 12},
  };
  for (const Case& c : cases) {
    BufferedList<int> list(c.initialCapacity);
    for (int i = 0; i < c.adds; ++i) list.Add(i);
    EXPECT_EQ(Capacity(list), c.expected) << "initial " << c.initialCapacity << ", adds " << c.adds;
    EXPECT_EQ(list.Length, c.adds);
  }
}

TEST(BufferedList, MakeLargerThanRoundsUpToAPowerOfTwo) {
  struct Case {
    int32_t initialCapacity;
    int elements;
    int32_t request;
    int32_t expected;
  };
  // A buffer that is already large enough stays as it is, even at 6, which is no power of two, and
  // it never shrinks. Otherwise the request is rounded up: 5 to 8, 1000 to 1024, and 0 to the
  // minimum of 4.
  const Case cases[] = {
      {4, 0, 5, 8}, {-1, 0, 3, 4}, {16, 0, 16, 16}, {16, 9, 2, 16},
      {6, 0, 7, 8}, {6, 6, 2, 6},  {-1, 0, 0, 4},   {-1, 0, 1000, 1024},
  };
  for (const Case& c : cases) {
    BufferedList<int> list(c.initialCapacity);
    for (int i = 0; i < c.elements; ++i) list.Add(i);
    list.MakeLargerThan(c.request);
    EXPECT_EQ(Capacity(list), c.expected) << "capacity " << c.initialCapacity << ", request " << c.request;
    EXPECT_EQ(list.Length, c.elements);
  }
}

TEST(BufferedList, ClearResetsTheWholeCapacityAndKeepsIt) {
  BufferedList<int> list(8);
  list.Add(1);
  list.Add(2);
  list.Add(3);
  // Clearing only the first Length slots would leave this 9 behind.
  list[6] = 9;  // beyond Length, inside the buffer
  EXPECT_EQ(list.Length, 3);
  list.Clear();
  EXPECT_EQ(list.Length, 0);
  EXPECT_EQ(*list.Buffer, std::vector<int>(8, 0));
}

TEST(BufferedList, TrimAndRelease) {
  BufferedList<int> list(8);
  list.Add(1);
  list.Add(2);
  list.Trim();
  EXPECT_EQ(*list.Buffer, (std::vector<int>{1, 2}));
  list.Clear();
  // With Length 0 there is nothing to keep, so Trim drops the buffer altogether rather than
  // leaving one of size zero.
  list.Trim();
  EXPECT_FALSE(list.Buffer.has_value());

  BufferedList<int> other = Of({1, 2, 3});
  (void)other.ToApproximateArray();
  other.Release();
  EXPECT_FALSE(other.Buffer.has_value());
  EXPECT_EQ(other.Length, 0);
}

TEST(BufferedList, IndexerChecksTheBufferNotTheLength) {
  BufferedList<int> list(4);
  list.Add(1);
  // Writing past Length is allowed within the buffer, but it does not make the slot an element:
  // Length stays 1.
  list[3] = 5;
  EXPECT_EQ(list.Length, 1);
  EXPECT_EQ(list[3], 5);
  EXPECT_THROW((void)list[4], eng::IndexOutOfRange);
  EXPECT_THROW((void)list[-1], eng::IndexOutOfRange);
  BufferedList<int> empty(0);
  // Last reads the slot Length - 1, here -1. A buffer exists, if an empty one, so the error
  // concerns the index and not a missing buffer.
  EXPECT_THROW((void)empty.Last(), eng::IndexOutOfRange);
}

TEST(BufferedList, PopReturnsTheLastAndResetsItsSlot) {
  BufferedList<std::string> list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Pop(), "b");
  EXPECT_EQ(list.Length, 1);
  // Resetting the slot lets go of what the element held, instead of keeping it until the slot is
  // reused.
  EXPECT_EQ((*list.Buffer)[1], "");
}

TEST(BufferedList, Insert) {
  struct Case {
    std::vector<int> start;
    int32_t index;
    std::vector<int> expected;
    int32_t capacity;
  };
  // Each list starts full, so every insert grows it by the rule for Add: 3 to 6, 4 to 8, and 0 to
  // 4.
  const Case cases[] = {
      {{1, 2, 3}, 10, {1, 2, 3, 9}, 6},  // past the end: appended
      {{1, 2, 3, 4}, 0, {9, 1, 2, 3, 4}, 8},
      {{1, 2, 3}, 1, {1, 9, 2, 3}, 6},
      {{}, 0, {9}, 4},
  };
  for (const Case& c : cases) {
    BufferedList<int> list = Of(c.start);
    list.Insert(c.index, 9);
    EXPECT_EQ(Contents(list), c.expected);
    EXPECT_EQ(Capacity(list), c.capacity);
  }
  BufferedList<int> list = Of({1, 2, 3});
  EXPECT_THROW(list.Insert(-1, 9), eng::IndexOutOfRange);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));
}

TEST(BufferedList, AddOfOwnElementSurvivesGrowth) {
  BufferedList<std::string> list;
  for (int i = 0; i < 4; ++i) list.Add("x" + std::to_string(i));
  // The argument may refer into the very buffer that is being replaced, so Add has to secure the
  // value before the old storage goes.
  list.Add(list[0]);  // the fifth add reallocates
  EXPECT_EQ(list[4], "x0");
}

TEST(BufferedList, AddRangeGrowsToAPowerOfTwo) {
  BufferedList<int> list(3);
  list.Add(1);
  list.Add(2);
  // Five elements are needed, and that is rounded up to 8; doubling as Add does would have given
  // 6.
  list.AddRange({3, 4, 5});
  EXPECT_EQ(Capacity(list), 8);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
  // The second argument is the number of elements to take from the front, so the 8 is left out.
  // Asking for more than the source has, as below, throws and adds nothing.
  list.AddRange({6, 7, 8}, 2);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_THROW(list.AddRange({1}, 2), eng::ArgumentError);
  EXPECT_EQ(list.Length, 7);

  // Its own buffer: every slot is read before it is overwritten.
  BufferedList<int> self = Of({1, 2});
  // The source is the buffer being extended, from 2 to 4 slots; the number to append has to stay 2
  // even though the source itself gets longer.
  self.AddRange(*self.Buffer);
  EXPECT_EQ(Contents(self), (std::vector<int>{1, 2, 1, 2}));
}

TEST(BufferedList, SearchAndRemove) {
  BufferedList<int> list = Of({5, 6, 7, 6});
  EXPECT_EQ(list.IndexOf(6), 1);
  EXPECT_TRUE(list.Contains(7));
  // Only the first 6 goes; the rest move down one slot, and the slot freed at the end is reset.
  EXPECT_TRUE(list.Remove(6));
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 7, 6}));
  EXPECT_EQ((*list.Buffer)[3], 0);
  EXPECT_FALSE(list.Remove(42));
  // Index 3 equals Length, so it names no element even though the buffer has a slot there.
  list.RemoveAt(3);  // ignored
  list.RemoveAt(-1);
  EXPECT_EQ(list.Length, 3);

  // An element beyond Length is not found.
  BufferedList<int> stale(4);
  stale[2] = 3;
  EXPECT_EQ(stale.IndexOf(3), -1);

  BufferedList<std::shared_ptr<int>> pointers;
  pointers.Add(std::make_shared<int>(1));
  pointers.Add(nullptr);
  EXPECT_EQ(pointers.IndexOf(nullptr), 1);
}

TEST(BufferedList, RemoveAllKeepsTheSurvivorsInOrder) {
  BufferedList<int> list = Of({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(list.RemoveAll([](int v) { return v % 2 == 0; }), 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 5, 7}));
  // The survivors are packed into slots 0 to 3, and the freed slots behind them are reset to the
  // default.
  for (int i = 4; i < 7; ++i) EXPECT_EQ(list[i], 0) << i;

  // An empty function counts as matching nothing and is not called, so no std::bad_function_call
  // escapes.
  EXPECT_EQ(list.RemoveAll(std::function<bool(int)>()), 0);
  BufferedList<int> none;
  EXPECT_EQ(none.RemoveAll([](int) { return true; }), 0);
}

TEST(BufferedList, ShiftMovesABlockAndChangesLength) {
  // Negative delta: the block begins at start - delta; what lies between is overwritten.
  BufferedList<int> list = Of({1, 2, 3, 4, 5});
  // The block starts at 1 + 2 = 3, so 4 and 5 move to index 1 and overwrite 2 and 3. Length falls
  // from 5 to 3, and the two freed slots are reset.
  list.Shift(1, -2);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(*list.Buffer, (std::vector<int>{1, 4, 5, 0, 0}));

  // Positive delta: room made first; the opened slots keep their previous contents.
  BufferedList<int> grow = Of({1, 2, 3, 4, 5});
  grow.MakeLargerThan(7);
  // 2, 3, 4, 5 move from index 1 to index 3. Shift does not grow the buffer itself, so the 7 slots
  // have to be there beforehand.
  grow.Shift(1, 2);
  EXPECT_EQ(grow.Length, 7);
  EXPECT_EQ(Contents(grow), (std::vector<int>{1, 2, 3, 2, 3, 4, 5}));

  // No room: refused, the list unchanged.
  BufferedList<int> full = Of({1, 2, 3});
  EXPECT_THROW(full.Shift(0, 1), eng::ArgumentError);
  // No element would move here, but the new Length of 4 would still exceed the 3 slots.
  EXPECT_THROW(full.Shift(3, 1), eng::ArgumentError);
  // The block would start at 0 + 4, past the Length of 3.
  EXPECT_THROW(full.Shift(0, -4), eng::ArgumentOutOfRange);
  EXPECT_EQ(Contents(full), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(full.Length, 3);
}

TEST(BufferedList, SortWithAComparisonIsAStableBubbleSort) {
  using Item = std::pair<int, char>;
  BufferedList<Item> list;
  for (Item item : {Item{2, 'a'}, Item{1, 'b'}, Item{2, 'c'}, Item{1, 'd'}}) list.Add(item);
  // Only a positive result swaps neighbours. Items that compare equal are left alone, so b stays
  // before d and a before c.
  list.Sort([](const Item& x, const Item& y) { return x.first - y.first; });
  std::vector<Item> sorted(list.Buffer->begin(), list.Buffer->begin() + list.Length);
  EXPECT_EQ(sorted, (std::vector<Item>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));

  BufferedList<int> equal = Of({3, 3, 3, 3});
  int comparisons = 0;
  equal.Sort([&comparisons](int a, int b) {
    ++comparisons;
    return a - b;
  });
  EXPECT_EQ(comparisons, 3);  // one pass without a swap
}

// A comparer object as opposed to a plain comparison function; a positive answer puts the larger
// value first.
struct Descending {
  int Compare(int a, int b) const { return b - a; }
};

TEST(BufferedList, SortWithAComparerSortsOnlyTheElementsInUse) {
  BufferedList<int> list(6);
  for (int v : {3, 1, 2}) list.Add(v);
  // Lies outside Length, so the sort must neither move it nor bring it in among the elements.
  list[5] = 100;
  list.Sort(Descending{});
  EXPECT_EQ(*list.Buffer, (std::vector<int>{3, 2, 1, 0, 0, 100}));
}

// A comparer (or comparison) whose answers are drawn at random: the sorts must stay inside the
// list and keep its elements, whatever order they end in.
struct RandomComparer {
  int Compare(int, int) const { return eng::Random::Shared().Range(-1, 2); }
};

TEST(BufferedList, SortWithAnInconsistentComparerStaysInsideTheList) {
  std::vector<int> values;
  for (int v = 0; v < 40; ++v) values.push_back(v);
  // Fixed seeds make a failure repeatable, and the message names the seed.
  for (int32_t seed : {1, 2, 3, 42, 1234}) {
    eng::Random::ResetShared(seed);
    // The 24 spare slots hold zeros, so a sort that strayed past Length could bring in a second 0,
    // which the comparison with the original values would show.
    BufferedList<int> list(64);
    for (int v : values) list.Add(v);
    list.Sort(RandomComparer{});
    std::vector<int> sorted = Contents(list);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values) << "seed " << seed;
    EXPECT_EQ(list.Length, 40);

    BufferedList<int> bubbled(values);
    bubbled.Sort([](int, int) { return eng::Random::Shared().Range(-1, 2); });
    sorted = Contents(bubbled);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values) << "seed " << seed;
  }
  // Puts the shared generator back to its default state, so that the last seed does not carry over
  // into later tests.
  eng::Random::ResetShared();
}

TEST(BufferedList, SortWithAComparisonThatAlwaysSwapsEnds) {
  BufferedList<int> list = Of({1, 2, 3, 4, 5});
  int comparisons = 0;
  list.Sort([&comparisons](int, int) {
    ++comparisons;
    return 1;
  });
  EXPECT_EQ(comparisons, 5 * 4);  // at most Length passes: a consistent list is sorted by then
  EXPECT_EQ(list.Length, 5);
}

TEST(BufferedList, ToArrayAndToArrayExact) {
  BufferedList<int> list(8);
  list.Add(4);
  // ToArray returns the live buffer with its spare slots, so a reader needs Length as well;
  // ToArrayExact makes a copy of just the elements.
  EXPECT_EQ(list.ToArray(), &*list.Buffer);
  EXPECT_EQ(list.ToArray()->size(), 8u);
  EXPECT_EQ(list.ToArrayExact(), (std::vector<int>{4}));
  EXPECT_TRUE(BufferedList<int>().ToArrayExact().empty());
}

TEST(BufferedList, ToApproximateArrayReusesOnePaddedArrayPerSize) {
  struct Case {
    int length;
    size_t size;
  };
  // The size is the length rounded up to a power of two, at least 2: 3 gives 4, and 32769 gives
  // 65536.
  for (const Case& c : {Case{1, 2}, Case{2, 2}, Case{3, 4}, Case{4, 4}, Case{5, 8}, Case{32769, 65536}}) {
    BufferedList<int> list;
    for (int i = 0; i < c.length; ++i) list.Add(i + 1);
    std::vector<int>* array = list.ToApproximateArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->size(), c.size) << c.length;
    EXPECT_NE(array, &*list.Buffer);
  }

  BufferedList<int> list = Of({1, 2, 3, 4});
  std::vector<int>* four = list.ToApproximateArray();
  list.Pop();
  std::vector<int>* three = list.ToApproximateArray();
  // Lengths 4 and 3 both use the array of size 4, so the second call overwrites what the first
  // returned. A result must be used before the next call of the same size.
  EXPECT_EQ(three, four);
  EXPECT_EQ(*three, (std::vector<int>{1, 2, 3, 0}));

  BufferedList<int> big;
  for (int i = 0; i < 70000; ++i) big.Add(i);
  // For a list this long the buffer itself is returned and not a separate copy, so writing to the
  // result changes the list.
  EXPECT_EQ(big.ToApproximateArray(), &*big.Buffer);
}

TEST(BufferedList, IterationReadsTheLengthAfresh) {
  BufferedList<int> list = Of({1, 2, 3});
  std::vector<int> seen;
  for (int v : list) {
    seen.push_back(v);
    // A range-based for loop evaluates end() once, before the first step, so the iterators have to
    // consult Length at each step to stop early here.
    if (v == 1) list.Length = 2;
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(BufferedList, ConstructionFromSequences) {
  const std::vector<int> source{1, 2, 3, 4, 5};
  BufferedList<int> sized(source);
  EXPECT_EQ(Capacity(sized), 5);
  EXPECT_EQ(sized.Length, 5);

  // A forward_list has no size(), so its elements are added one by one and the capacity follows
  // Add's growth: 4 for three elements, not 3.
  const std::forward_list<int> unsized{1, 3, 5};
  BufferedList<int> appended(unsized);
  EXPECT_EQ(Capacity(appended), 4);
  EXPECT_EQ(Contents(appended), (std::vector<int>{1, 3, 5}));
}

TEST(VaryingList, HandsOverTheBufferOrAnExactCopy) {
  vexa::VaryingIntList list;
  list.Add(1);
  list.Add(2);
  list.Add(3);
  const std::vector<int32_t>* handed = nullptr;
  // The buffer already has at least one slot, so the callback gets the buffer itself, with all 4
  // slots, rather than an array of length 1.
  list.AsArrayOfLength(1, [&](std::vector<int32_t>& array) { handed = &array; });
  EXPECT_EQ(handed, &*list.Buffer);
  EXPECT_EQ(handed->size(), 4u);

  bool called = false;
  list.AsArrayOfLength(0, [&](std::vector<int32_t>&) { called = true; });
  // An empty action is passed over here, whereas TrimBuffer below throws for one.
  list.AsArrayOfLength(3, vexa::VaryingList<int32_t>::ArrayAction());
  EXPECT_FALSE(called);

  std::vector<int32_t> trimmed;
  list.TrimBuffer([&](std::vector<int32_t>& array) { trimmed = array; });
  EXPECT_EQ(trimmed, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_THROW(list.TrimBuffer(vexa::VaryingList<int32_t>::ArrayAction()), eng::NullReference);
  // A list that never received an element has no buffer to trim, which is an error even with a
  // valid action.
  EXPECT_THROW(vexa::VaryingByteList().TrimBuffer([](std::vector<uint8_t>&) {}), eng::NullReference);
}

TEST(VaryingList, ClosedListsOfVertexData) {
  vexa::VaryingVector3List positions;
  positions.Add(eng::Vector3(1.f, 2.f, 3.f));
  positions.Add(eng::Vector3(4.f, 5.f, 6.f));
  std::vector<eng::Vector3> trimmed;
  positions.TrimBuffer([&](std::vector<eng::Vector3>& a) { trimmed = a; });
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_EQ(trimmed[1].z, 6.f);
  vexa::VaryingColor32List colors;
  colors.Add(eng::Color32(1, 2, 3, 4));
  EXPECT_EQ(colors.Last().a, 4);
  colors.Clear();
  // Clear keeps the buffer, so slot 0 can still be read; it holds the default colour again.
  EXPECT_EQ((*colors.Buffer)[0].r, 0);
}

}  // namespace
