/*
 * Pins down the behaviour of a set of array helpers: searches, tests, copies, sums, maxima, text
 * output and random picks. Much of it concerns the edges, where an absent array (a null pointer),
 * an empty one and a search without a match each have a fixed answer. The random helpers draw from
 * one shared generator, which the second group of tests scripts, so that both the result and the
 * number of draws can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Extensions/ArrayExtension.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"

namespace {

namespace A = vexa::ArrayUtilityVexa;
using Ints = std::vector<int>;
// A typed null pointer, so that the calls pick the overloads which accept an absent array.
const Ints* const kAbsent = nullptr;

// Builds an equality predicate that holds its own copy of the value, so it may outlive the call.
auto Is(int value) {
  return [value](int v) { return v == value; };
}

TEST(ArrayUtilityVexa, ForwardSearchesWithStartIndex) {
  const Ints items{4, 7, 9, 7};
  // One row gives the arguments and the expected answers of four searches: first is the matching
  // value, index its position and next the element after the match.
  struct Case {
    int match, start;
    int first, index, next;
  };
  // {7, 2, 7, 3, 0} starts at index 2, finds the 7 at index 3 and has nothing after it, so next is
  // 0. A start at the length (4) or past it (9) finds nothing and does not throw.
  const Case cases[] = {
      {7, 0, 7, 1, 9}, {7, 2, 7, 3, 0},  {7, 4, 0, -1, 0}, {7, 9, 0, -1, 0},
      {4, 0, 4, 0, 7}, {5, 0, 0, -1, 0}, {9, 1, 9, 2, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(A::FirstOrDefault(items, Is(c.match), c.start), c.first) << c.match << " from " << c.start;
    EXPECT_EQ(A::Find(items, Is(c.match), c.start), c.first);
    EXPECT_EQ(A::FindIndex(items, Is(c.match), c.start), c.index);
    EXPECT_EQ(A::FindNext(items, Is(c.match), c.start), c.next);
  }
  EXPECT_EQ(A::FindNext(Ints{1, 2, 3}, Is(1)), 2);
  EXPECT_EQ(A::FindNext(Ints{1, 2, 3}, Is(3)), 0);
  EXPECT_EQ(A::FindAll(items, Is(7), 2), (Ints{7}));
  EXPECT_EQ(A::FindAll(items, Is(7)), (Ints{7, 7}));
  EXPECT_TRUE(A::FindAll(items, Is(7), 4).empty());

  // 0 is merely the default int here, so this result alone cannot tell a missing element from a
  // stored 0; FindIndex can, with its -1.
  EXPECT_EQ(A::FirstOrDefault(Ints{}, Is(1)), 0);
  EXPECT_THROW((void)A::FirstOrDefault(items, Is(7), -1), eng::IndexOutOfRange);
  // A negative start is refused even for an empty array, where no element would be read.
  EXPECT_THROW((void)A::FindIndex(Ints{}, Is(7), -1), eng::IndexOutOfRange);
}

TEST(ArrayUtilityVexa, SearchesGiveNoObjectForReferenceTypes) {
  struct Weapon {
    int id;
  };
  const std::vector<std::shared_ptr<Weapon>> weapons{std::make_shared<Weapon>(Weapon{1}),
                                                     std::make_shared<Weapon>(Weapon{2})};
  auto id = [](int wanted) { return [wanted](const std::shared_ptr<Weapon>& w) { return w->id == wanted; }; };
  EXPECT_EQ(A::FirstOrDefault(weapons, id(2)), weapons[1]);
  EXPECT_EQ(A::FirstOrDefault(weapons, id(3)), nullptr);
  // The search starts at index 1 and so passes over the only weapon with id 1.
  EXPECT_EQ(A::FirstOrDefault(weapons, id(1), 1), nullptr);
}

TEST(ArrayUtilityVexa, AbsentAgainstEmpty) {
  const Ints empty;
  EXPECT_EQ(A::LengthSafe(kAbsent), 0);
  EXPECT_EQ(A::LengthSafe(empty), 0);
  EXPECT_EQ(A::LengthSafe(Ints{1, 2}), 2);
  EXPECT_EQ(A::ToStringFull(kAbsent), "null");
  EXPECT_EQ(A::ToStringFull(empty), "[]");
  EXPECT_EQ(A::FirstOrDefault(kAbsent), 0);
  EXPECT_EQ(A::FirstOrDefault(empty), 0);
  EXPECT_EQ(A::FirstOrDefault(Ints{3, 4}), 3);
  EXPECT_EQ(A::Max(kAbsent), -1);
  // -1 also stands for "no elements", so a caller cannot tell it from a real maximum of -1.
  EXPECT_EQ(A::Max(empty), -1);
  EXPECT_EQ(A::Max(static_cast<const std::vector<float>*>(nullptr)), -1.f);
  EXPECT_EQ(A::MaxIndex(static_cast<const std::vector<float>*>(nullptr)), -1);
  EXPECT_EQ(A::Max(kAbsent, [](int v) { return v; }), -1);
  // MaxValue returns an element, not a measure, so its fallback is the element type's default and
  // not the -1 of Max.
  EXPECT_EQ(A::MaxValue(kAbsent, [](int v) { return static_cast<float>(v); }), 0);
}

TEST(ArrayUtilityVexa, BackwardSearches) {
  EXPECT_EQ(A::LastOrDefault(Ints{5, 6}, Is(5)), 5);
  EXPECT_EQ(A::LastOrDefault(Ints{5, 6}), 6);
  EXPECT_EQ(A::LastOrDefault(Ints{}), 0);
  const std::vector<std::pair<int, char>> pairs{{1, 'a'}, {2, 'b'}, {1, 'c'}};
  EXPECT_EQ(A::LastOrDefault(pairs, [](const auto& p) { return p.first == 1; }).second, 'c');
}

TEST(ArrayUtilityVexa, TestsAndCounts) {
  const Ints items{1, 2, 3, 4};
  auto even = [](int v) { return v % 2 == 0; };
  EXPECT_TRUE(A::Any(items, even));
  EXPECT_FALSE(A::Any(Ints{}, even));
  EXPECT_FALSE(A::All(items, even));
  // With no elements nothing can break the condition, so All is true where Any is false.
  EXPECT_TRUE(A::All(Ints{}, even));
  EXPECT_EQ(A::Count(items, even), 2);
  EXPECT_TRUE(A::Contains(items, 3));
  EXPECT_FALSE(A::Contains(Ints{}, 3));
}

struct Listener {
  void OnEvent() {}
  void OnOther() {}
};

TEST(ArrayUtilityVexa, ContainsFindsACallbackOfTheSameTargetAndFunction) {
  Listener a, b;
  using Handler = eng::Delegate<void()>;
  // The entries are chosen so that a handler of a and OnEvent shares its target with one and its
  // function with another but equals neither; comparing only one half would wrongly find it. The
  // empty handler in front must not stop the search.
  const std::vector<Handler> handlers{Handler(), Handler(&a, &Listener::OnOther),
                                      Handler(&b, &Listener::OnEvent)};
  EXPECT_TRUE(A::Contains(handlers, Handler(&b, &Listener::OnEvent)));
  EXPECT_FALSE(A::Contains(handlers, Handler(&a, &Listener::OnEvent)));
}

TEST(ArrayUtilityVexa, ContainsPassesAbsentEntries) {
  auto handler = std::make_shared<int>(1);
  const std::vector<std::shared_ptr<int>> handlers{nullptr, handler};
  EXPECT_TRUE(A::Contains(handlers, handler));
  EXPECT_FALSE(A::Contains(handlers, std::make_shared<int>(1)));  // identity, not value
}

TEST(ArrayUtilityVexa, BuildingArrays) {
  const Ints empty;
  // Add returns a new array and leaves its source as it was, so the result has to be kept.
  const Ints one = A::Add(empty, 5);
  EXPECT_EQ(one, (Ints{5}));
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(A::Add(one, 6), (Ints{5, 6}));
  EXPECT_EQ(A::CreateNewWithDefault(3, std::string("x")), (std::vector<std::string>{"x", "x", "x"}));
  EXPECT_THROW((void)A::CreateNewWithDefault(-1, 0), eng::Overflow);

  Ints items{1, 2, 3};
  A::Swap(items, 0, 2);
  EXPECT_EQ(items, (Ints{3, 2, 1}));
  // Both indices have to be checked before anything is written, as the array must be unchanged
  // after the throw.
  EXPECT_THROW(A::Swap(items, 0, 3), eng::IndexOutOfRange);
  EXPECT_EQ(items, (Ints{3, 2, 1}));

  Ints removed{1, 2, 3, 4};
  A::RemoveAll(removed, [](int v) { return v % 2 == 0; });
  EXPECT_EQ(removed, (Ints{1, 3}));

  Ints visited;
  A::ForEach(Ints{1, 2}, [&](int v) { visited.push_back(v); });
  EXPECT_EQ(visited, (Ints{1, 2}));
  const Ints list = A::ToList(Ints{7, 8});
  EXPECT_EQ(list, (Ints{7, 8}));
  // ToList reserves exactly the number of elements, with no spare room.
  EXPECT_EQ(list.capacity(), 2u);
}

TEST(ArrayUtilityVexa, CopyBelowAndAboveTheBulkThreshold) {
  // The result has to be the same whichever way a length is copied. The -1 fill exposes stray
  // writes: for length 3 only slots 5 to 7 change, to 0, 1 and 2. Length 40 at offset 5 ends
  // exactly at the last of the 45 slots.
  for (int length : {0, 3, 35, 36, 40}) {
    Ints source(40), destination(45, -1);
    for (int i = 0; i < 40; ++i) source[static_cast<size_t>(i)] = i;
    A::Copy(source, 0, destination, 5, length);
    for (int i = 0; i < 45; ++i) {
      const int expected = i >= 5 && i < 5 + length ? i - 5 : -1;
      ASSERT_EQ(destination[static_cast<size_t>(i)], expected) << "length " << length << " at " << i;
    }
  }
  Ints shifted{1, 2, 3, 4, 5};
  // Copying element by element from the front would read slots already overwritten and give 1, 1,
  // 1, 1, 1.
  A::Copy(shifted, 0, shifted, 1, 4);  // overlapping, as one move
  EXPECT_EQ(shifted, (Ints{1, 1, 2, 3, 4}));
  Ints small{1, 2};
  // Three elements don't fit in two slots; the copy is refused before the first write, so small
  // keeps its contents.
  EXPECT_THROW(A::Copy(Ints{1, 2, 3}, small, 3), eng::ArgumentError);
  EXPECT_EQ(small, (Ints{1, 2}));
  A::Copy(Ints{9, 9, 9}, small, 2);
  EXPECT_EQ(small, (Ints{9, 9}));
}

TEST(ArrayUtilityVexa, ToStringFull) {
  EXPECT_EQ(A::ToStringFull(Ints{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(A::ToStringFull(std::vector<std::string>{"a", "b"}, "; "), "a; b");
  EXPECT_EQ(A::ToStringFull(std::vector<float>{0.5f, 2.f}), "0.5, 2");
  {
    // Each element's own text, which follows the current culture.
    eng::CurrentCultureScope hungarian(eng::Culture::Get("hu-HU"));
    EXPECT_EQ(A::ToStringFull(std::vector<float>{0.5f, 2.f}, "; "), "0,5; 2");
    EXPECT_EQ(A::ToStringFull(std::vector<double>{-1.25}), "-1,25");
  }
  const std::vector<std::shared_ptr<std::string>> withAbsent{std::make_shared<std::string>("a"), nullptr};
  // An absent element throws, unlike an absent array, which is written as "null".
  EXPECT_THROW((void)A::ToStringFull(withAbsent), eng::NullReference);
}

TEST(ArrayUtilityVexa, SumsAndMaxima) {
  EXPECT_EQ(A::Sum(Ints{1, 2, 3}), 6);
  EXPECT_EQ(A::Sum(Ints{}), 0);
  // The sum wraps round from the largest int to the smallest. Plain signed addition would be
  // undefined behaviour here, so the helper must not rely on it.
  EXPECT_EQ(A::Sum(Ints{std::numeric_limits<int>::max(), 1}), std::numeric_limits<int>::min());
  EXPECT_EQ(A::Sum(std::vector<std::string>{"ab", "cde"},
                   [](const std::string& s) { return static_cast<int>(s.size()); }),
            5);

  // Both values lie below the -1 given for an empty array, so the search has to begin with the
  // first element and not with that fallback.
  EXPECT_EQ(A::Max(Ints{-5, -2}), -2);
  EXPECT_EQ(A::Max(Ints{3}), 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Comparisons with NaN are false: a NaN in the middle never replaces the best so far, but one in
  // front stays, because no later value compares greater.
  EXPECT_EQ(A::Max(std::vector<float>{1.f, nan, 3.f}), 3.f);
  EXPECT_TRUE(std::isnan(A::Max(std::vector<float>{nan, 3.f})));
  EXPECT_EQ(A::Max(std::vector<float>{}), -1.f);

  struct Mode {
    int refreshRate;
  };
  const std::vector<Mode> modes{{30}, {120}, {60}};
  const int rate = A::Max(modes, [](const Mode& m) { return m.refreshRate; });
  EXPECT_EQ(rate, 120);
  EXPECT_EQ(A::Max(std::vector<Mode>{{-5}}, [](const Mode& m) { return m.refreshRate; }), -5);
  // The selector's return type sets the type of the result: 120 / 2.f gives the float 60.
  const float half = A::Max(modes, [](const Mode& m) { return m.refreshRate / 2.f; });
  EXPECT_EQ(half, 60.f);
}

TEST(ArrayUtilityVexa, MaxIndexAndMaxValueTakeTheFirstOfEqualMaxima) {
  EXPECT_EQ(A::MaxIndex(std::vector<float>{3.f, 7.f, 7.f}), 1);
  EXPECT_EQ(A::MaxIndex(std::vector<float>{3.f}), 0);

  int calls = 0;
  auto counted = [&calls](const std::string& s) {
    ++calls;
    return static_cast<float>(s.size());
  };
  const std::vector<std::string> words{"abc", "defgh", "ijklm"};
  EXPECT_EQ(A::MaxIndex(words, counted), 1);
  EXPECT_EQ(calls, 4);  // candidate and best at each of the two steps
  calls = 0;
  EXPECT_EQ(A::MaxValue(words, counted), "defgh");
  EXPECT_EQ(A::MaxValue(std::vector<std::string>{"only"}, counted), "only");
  EXPECT_EQ(A::MaxValue(std::vector<std::string>{}, counted), "");
  // These are one call for each of the three words. A single element is returned without measuring
  // it, and an empty array has nothing to measure.
  EXPECT_EQ(calls, 3);
}

}  // namespace

namespace {

// Scripted values are handed out in order in place of random ones, and scriptedCount() tells how
// many are left, which shows whether a helper drew at all.
class ArrayRandom : public ::testing::Test {
 protected:
  // The reference below is bound before SetUp runs, so ResetShared has to reset the generator in
  // place; a new object would leave the reference dangling.
  void SetUp() override { eng::Random::ResetShared(); }
  eng::Random& random = eng::Random::Shared();
};

TEST_F(ArrayRandom, RandomGivesTheDefaultForAbsentOrEmptyWithoutDrawing) {
  random.Script({1});
  EXPECT_EQ(A::Random(kAbsent), 0);
  EXPECT_EQ(A::Random(Ints{}), 0);
  const std::vector<std::shared_ptr<int>> none;
  EXPECT_EQ(A::Random(none), nullptr);
  EXPECT_EQ(random.scriptedCount(), 1u);
  // The 1 scripted at the start is still there after the three calls above and picks index 1.
  EXPECT_EQ(A::Random(Ints{5, 6, 7}), 6);
}

TEST_F(ArrayRandom, RandomIndex) {
  EXPECT_EQ(A::RandomIndex(kAbsent), -1);
  random.Script({0, 2});
  // An empty array still uses up a draw here, unlike in Random: the 0 goes to this call and the 2
  // to the next.
  EXPECT_EQ(A::RandomIndex(Ints{}), 0);
  EXPECT_EQ(A::RandomIndex(Ints{1, 2, 3}), 2);
  EXPECT_EQ(random.scriptedCount(), 0u);
}

TEST_F(ArrayRandom, WeightedPicks) {
  // The possible draws for a total of 5 must all land on index 1. A draw of 0 shows that the test
  // is strict: 0 is not below the first weight of 0, so that element is passed over.
  for (double r : {0, 1, 2, 3, 4}) {
    random.Script({r});
    EXPECT_EQ(A::RandomIndexByWeight(Ints{0, 5, 0}), 1) << r;
  }
  random.Script({0});
  // Without any weight no element can be chosen: the index form gives -1, the element form the
  // type's default.
  EXPECT_EQ(A::RandomIndexByWeight(Ints{0, 0}), -1);
  random.Script({0});
  EXPECT_EQ(
      A::RandomElementByWeight(std::vector<std::string>{"a", "b"}, [](const std::string&) { return 0; }), "");
  // The draw is reduced by each weight passed: 4, then 3, then 2, and the elements run out before
  // it falls below a weight.
  random.Script({4});
  EXPECT_EQ(A::RandomIndexByWeight(Ints{1, 1}, 5), -1);  // a total above the real sum
  // The given total is taken as it is, although the weights add up to 3. The draw of 1 passes the
  // first element, becomes 0 and stops at index 1.
  random.Script({1});
  EXPECT_EQ(A::RandomIndexByWeight(Ints{1, 1, 1}, 2), 1);

  int calls = 0;
  auto weight = [&calls](int w) {
    ++calls;
    return w;
  };
  // 3 is not below 2, so it becomes 1, which is below 3: index 1. The weights are asked for again
  // in the walk rather than stored.
  random.Script({3});
  EXPECT_EQ(A::RandomIndexByWeight(Ints{2, 3}, weight), 1);
  EXPECT_EQ(calls, 5);  // two for the total, test and subtract for the first, test for the second
  random.Script({3});
  EXPECT_EQ(A::RandomElementByWeight(Ints{20, 30}, [](int w) { return w / 10; }), 30);
}

TEST_F(ArrayRandom, RandomizeSwapsByPairsOfDraws) {
  Ints one{7};
  // One swap of the element with itself still takes two draws, so the sequence of random numbers
  // advances even when nothing can change.
  random.Script({0, 0});
  EXPECT_EQ(&A::Randomize(one), &one);
  EXPECT_EQ(one, Ints{7});
  EXPECT_EQ(random.scriptedCount(), 0u);

  Ints items{1, 2, 3, 4};
  // The first pair swaps slots 0 and 3 and gives {4,2,3,1}, the second swaps 2 and 1 and gives
  // {4,3,2,1}; the last two pairs swap a slot with itself.
  random.Script({0, 3, 2, 1, 0, 0, 1, 1});  // four swaps by default (the length)
  A::Randomize(items);
  EXPECT_EQ(items, (Ints{4, 3, 2, 1}));
  EXPECT_EQ(random.scriptedCount(), 0u);

  // `length` is the exclusive end of the range, not a count from startIndex.
  Ints ranged{1, 2, 3, 4, 5};
  random.Script({2, 3});
  // The arguments ask for one swap with both draws in [2, 4), so only slots 2 and 3 can move.
  A::Randomize(ranged, 1, 2, 4);
  EXPECT_EQ(ranged, (Ints{1, 2, 4, 3, 5}));

  Ints empty;
  A::Randomize(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
