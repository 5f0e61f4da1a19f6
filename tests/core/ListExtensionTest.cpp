/*
 * Exercises the sequence helpers: searching, projecting, summing, removing, sorting in pairs,
 * converting and picking at random. A recurring theme is what comes back when there is no answer:
 * a value-initialised element, -1, a fallback given by the caller, or an exception, depending on
 * the helper. Several helpers also take a pointer to the list and treat null much like an empty
 * one. The random tests queue draws with Script, which appends, and read scriptedCount to see how
 * many are left, so they check how often a helper draws as well as what it returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Extensions/GenericExtension.h"
#include "core/Extensions/IListExtensions.h"
#include "core/Extensions/ListExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/time/TimeSpan.h"

namespace {

namespace L = vexa::ListExtension;
using Ints = std::vector<int>;
using Words = std::vector<std::string>;

// Captures value by copy, since the returned predicate outlives this call.
auto Is(int value) {
  return [value](int v) { return v == value; };
}

TEST(ListExtension, SearchesAndTheirFallbacks) {
  const Ints items{4, 7, 9, 7};
  EXPECT_TRUE(L::Any(items, Is(9)));
  EXPECT_FALSE(L::Any(Ints{}, Is(9)));
  // With no elements there is no counterexample, so All holds where Any does not.
  EXPECT_TRUE(L::All(Ints{}, Is(9)));
  EXPECT_FALSE(L::All(items, Is(7)));
  EXPECT_EQ(L::Count(items, Is(7)), 2);

  // The index is where the search starts. 4 stands only at position 0, so a search from 1 misses
  // it, and starting at 4, the size of the list, is allowed and finds nothing. A miss gives 0,
  // which a caller cannot tell from a stored 0.
  struct Case {
    int match, index;
    bool contains;
    int found;
  };
  for (const Case& c :
       {Case{7, 0, true, 7}, Case{4, 1, false, 0}, Case{7, 3, true, 7}, Case{7, 4, false, 0}}) {
    EXPECT_EQ(L::Contains(items, Is(c.match), c.index), c.contains) << c.match << " from " << c.index;
    EXPECT_EQ(L::Find(items, Is(c.match), c.index), c.found);
    EXPECT_EQ(vexa::IListExtensions::Find(items, Is(c.match), c.index), c.found);
  }
  EXPECT_THROW((void)L::Find(items, Is(7), -1), eng::ArgumentOutOfRange);
  const std::array<int, 3> fixed{1, 2, 3};
  EXPECT_EQ(vexa::IListExtensions::Find(fixed, [](int v) { return v > 1; }), 2);

  EXPECT_EQ(L::FindOr(items, Is(5), 42), 42);
  EXPECT_EQ(L::First(items, Is(9)), 9);
  try {
    (void)L::First(items, Is(5));
    // Reached only when First returns normally; without it a missing exception would pass
    // unnoticed.
    FAIL() << "no error";
  } catch (const eng::Exception& error) {
    EXPECT_EQ(error.Message(), "No element!");
  }

  // Starts at 99 to show that a miss overwrites the output with 0 and does not leave it alone.
  int value = 99;
  EXPECT_FALSE(L::TryGetValue(items, Is(5), value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(L::TryGetValue(items, Is(9), value));
  EXPECT_EQ(value, 9);

  // The default fallback is 0, which looks like a hit on the first element; passing -1 keeps the
  // two apart.
  EXPECT_EQ(L::FindIndexOr(items, Is(5)), 0);
  EXPECT_EQ(L::FindIndexOr(items, Is(5), -1), -1);
  EXPECT_EQ(L::FindIndexOr(items, Is(9), -1), 2);
  EXPECT_EQ(L::FindAllIndex(items, Is(7)), (Ints{1, 3}));

  // The limit is handed through the helper as an extra argument, so the predicate needs no
  // capture. Among 4, 7, 9, 7 the first value above 8 is at index 2.
  auto above = [](int limit, int v) { return v > limit; };
  EXPECT_EQ(L::FindIndexNonAlloc(items, above, 8), 2);
  EXPECT_EQ(L::FindIndexNonAlloc(items, above, 9), -1);
  EXPECT_TRUE(L::ExistsNonAlloc(items, above, 4));
}

TEST(ListExtension, LookingFromTheBack) {
  const Ints items{1, 2, 3};
  EXPECT_EQ(L::LastOrDefault(items), 3);
  EXPECT_EQ(L::LastOrDefault(Ints{}), 0);
  EXPECT_EQ(L::LastOrDefault(items, [](int v) { return v < 3; }), 2);
  EXPECT_EQ(L::LastOr(Ints{}, 8), 8);
  EXPECT_EQ(L::LastOr(items, 8), 3);
  EXPECT_EQ(L::LastExcept(items, Is(3)), 2);
  // Both elements are excluded, so the result is the default value.
  EXPECT_EQ(L::LastExcept(Ints{3, 3}, Is(3)), 0);
}

TEST(ListExtension, InvokeAndRemove) {
  Ints items{1, 2, 3, 4};
  Ints called;
  int predicateCalls = 0;
  auto even = [&](int v) {
    ++predicateCalls;
    return v % 2 == 0;
  };
  L::InvokeAll(items, even, [&](int v) { called.push_back(v); });
  EXPECT_EQ(called, (Ints{2, 4}));
  called.clear();
  predicateCalls = 0;
  L::InvokeAndRemoveAll(items, even, [&](int v) { called.push_back(v); });
  EXPECT_EQ(called, (Ints{2, 4}));
  EXPECT_EQ(items, (Ints{1, 3}));
  // Four elements take eight calls, because the predicate runs once for invoking and once more for
  // removing. It must give the same answer both times, or an element could be invoked and kept, or
  // removed without being invoked.
  EXPECT_EQ(predicateCalls, 8);
}

TEST(ListExtension, Projections) {
  const Words words{"apple", "avocado", "banana"};
  auto firstLetter = [](const std::string& w) { return w[0]; };
  EXPECT_EQ(L::Select(words, firstLetter), (std::vector<char>{'a', 'a', 'b'}));
  EXPECT_EQ(L::SelectDistinct(words, firstLetter), (std::vector<char>{'a', 'b'}));
  // Keeps the first element for each key and returns the elements, not the keys: avocado shares
  // its letter with apple and is left out.
  EXPECT_EQ(L::SelectDistinctValues(words, firstLetter), (Words{"apple", "banana"}));

  auto kept = std::make_shared<int>(1);
  auto maybe = [&](int v) { return v % 2 == 0 ? kept : nullptr; };
  // Filled beforehand with three nulls. The result holds just two entries, so old content has to
  // be cleared and not appended to.
  std::vector<std::shared_ptr<int>> buffer{nullptr, nullptr, nullptr};
  auto& result = L::SelectNotNull(Ints{1, 2, 3, 4}, maybe, buffer);
  EXPECT_EQ(&result, &buffer);
  EXPECT_EQ(buffer, (std::vector<std::shared_ptr<int>>{kept, kept}));
  EXPECT_EQ(L::SelectNotNull(Ints{1, 2}, [](int v) { return v; }), (Ints{1, 2}));  // values are never null
}

TEST(ListExtension, MaximaSumsAndAverages) {
  const Ints* absent = nullptr;
  auto identity = [](int v) { return v; };
  EXPECT_EQ(L::Max(absent, identity), -1);
  EXPECT_EQ(L::Max(Ints{}, identity), -1);
  // The maximum has to start from the first element; starting from the -1 used for an empty list
  // would hide -5.
  EXPECT_EQ(L::Max(Ints{-5}, identity), -5);
  EXPECT_EQ(L::Max(Ints{2, 9, 4}, [](int v) { return static_cast<int64_t>(v) * 10; }), 90);
  EXPECT_EQ(L::Max(Ints{2, 9, 4}, [](int v) { return v / 2.f; }), 4.5f);

  const Words words{"a", "bbbbbbb", "ccccccc"};
  // Two words tie at seven letters, and the earlier one wins.
  EXPECT_EQ(L::MaxValue(words, [](const std::string& w) { return static_cast<int>(w.size()); }), "bbbbbbb");
  EXPECT_EQ(L::MaxValue(Words{}, [](const std::string& w) { return static_cast<int>(w.size()); }), "");

  EXPECT_EQ(L::Sum(Ints{1, 2, 3}), 6);
  // The sum wraps round on overflow and raises nothing.
  EXPECT_EQ(L::Sum(Ints{std::numeric_limits<int>::max(), 1}), std::numeric_limits<int>::min());
  EXPECT_EQ(L::Sum(Ints{}, identity), 0);
  // The total has the type the projection returns: 1 << 40 and 2 << 40 add up to 3 << 40, far
  // beyond 32 bits.
  EXPECT_EQ(L::Sum(Ints{1, 2}, [](int v) { return static_cast<int64_t>(v) << 40; }), int64_t{3} << 40);
  EXPECT_EQ(L::Sum(Ints{1, 2}, [](int v) { return v * 0.5f; }), 1.5f);
  EXPECT_EQ(L::Sum(Ints{1, 2}, [](int v) { return eng::TimeSpan::FromSeconds(v); }),
            eng::TimeSpan::FromSeconds(3));
  EXPECT_EQ(L::Sum(Ints{}, [](int v) { return eng::TimeSpan::FromSeconds(v); }), eng::TimeSpan());

  // An average of -1 can also come from real data, so callers who need to know must test for an
  // empty list themselves.
  EXPECT_EQ(L::Average(Ints{}, identity), -1.f);
  EXPECT_EQ(L::Average(absent, identity), -1.f);
  EXPECT_EQ(L::Average(Ints{2, 4}, identity), 3.f);
  EXPECT_EQ(L::Average(Ints{7}, identity), 7.f);
}

TEST(ListExtension, RemoveLastAndWithoutLast) {
  const Words five{"a", "b", "c", "d", "e"};
  struct Case {
    int count;
    Words expected;
  };
  // A count above the size, here 6 of 5, empties the list without an error, while a negative count
  // raises.
  for (const Case& c :
       {Case{3, {"a", "b"}}, Case{1, {"a", "b", "c", "d"}}, Case{5, {}}, Case{6, {}}, Case{0, five}}) {
    Words list = five;
    L::RemoveLast(list, c.count);
    EXPECT_EQ(list, c.expected) << c.count;
  }
  Words empty;
  L::RemoveLast(empty);
  EXPECT_TRUE(empty.empty());
  Words list = five;
  EXPECT_THROW(L::RemoveLast(list, -1), eng::ArgumentOutOfRange);

  // WithoutLast returns a new list, so it also works on temporaries, where RemoveLast changes the
  // list it is given.
  EXPECT_EQ(L::WithoutLast(Words{"a", "b", "c"}), (Words{"a", "b"}));
  EXPECT_EQ(L::WithoutLast(Words{"a"}), Words{});
  EXPECT_EQ(L::WithoutLast(Words{"a", "b", "c"}, 2), Words{"a"});
}

TEST(ListExtension, SwapAndTryAdd) {
  Ints items{1, 2, 3};
  L::Swap(items, 0, 2);
  EXPECT_EQ(items, (Ints{3, 2, 1}));
  // Index 3 is one past the end of three elements.
  EXPECT_THROW(L::Swap(items, 0, 3), eng::ArgumentOutOfRange);

  EXPECT_FALSE(L::TryAdd(items, 2));
  EXPECT_EQ(items.size(), 3u);
  EXPECT_TRUE(L::TryAdd(items, 4));
  // The predicate replaces the equality test as the meaning of "already there": 4 is above 3, so 5
  // is refused, whereas nothing in the list is above 4 and the next call adds it.
  EXPECT_FALSE(L::TryAdd(items, 5, [](int v) { return v > 3; }));
  EXPECT_TRUE(L::TryAdd(items, 5, [](int v) { return v > 4; }));
  EXPECT_EQ(items, (Ints{3, 2, 1, 4, 5}));
}

// A comparer object with a Compare member, the other form Sort takes besides a plain callable. The
// sign of the result gives the order.
struct ByValue {
  int Compare(int a, int b) const { return a - b; }
};

TEST(ListExtension, PairedSortKeepsPairsAligned) {
  Ints keys{3, 1, 2};
  std::vector<char> values{'c', 'a', 'b'};
  L::Sort(keys, values, ByValue{});
  EXPECT_EQ(keys, (Ints{1, 2, 3}));
  EXPECT_EQ(values, (std::vector<char>{'a', 'b', 'c'}));

  // The two equal keys keep their order, so x stays ahead of y after z moves to the front with key
  // 0.
  Ints equal{1, 1, 0};
  std::vector<char> order{'x', 'y', 'z'};
  L::Sort(equal, order, [](int a, int b) { return a - b; });
  EXPECT_EQ(order, (std::vector<char>{'z', 'x', 'y'}));

  Ints longer{2, 1};
  std::vector<char> shorter{'a'};
  // There must be a value for each key; a shorter value list is refused.
  EXPECT_THROW(L::Sort(longer, shorter, ByValue{}), eng::ArgumentOutOfRange);
}

TEST(ListExtension, Conversions) {
  EXPECT_EQ(L::ToArray(Ints{1, 2}), (Ints{1, 2}));
  const Words words{"pear", "fig", "kiwi"};
  const auto bySize = L::ToDictionary(Words{"pear", "fig"}, [](const std::string& w) { return w.size(); });
  EXPECT_EQ(bySize.At(3), "fig");
  EXPECT_EQ(bySize.At(4), "pear");
  // pear and kiwi both have four letters, and a repeated key raises instead of replacing the
  // earlier entry.
  EXPECT_THROW((void)L::ToDictionary(words, [](const std::string& w) { return w.size(); }),
               eng::DuplicateKey);
  const Ints* absent = nullptr;
  EXPECT_EQ(L::ToStringFull(absent), "null");
  EXPECT_EQ(L::ToStringFull(Ints{}), "[]");
  EXPECT_EQ(L::ToStringFull(Ints{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(L::ToStringFull(Ints{1, 2, 3}, "|"), "1|2|3");
  // Numbers follow the current culture here, and Hungarian uses a decimal comma, so the default ",
  // " separator would be hard to tell from the decimals.
  eng::CurrentCultureScope hungarian(eng::Culture::Get("hu-HU"));
  EXPECT_EQ(L::ToStringFull(std::vector<float>{0.5f, 1e-5f}, "; "), "0,5; 1E-05");
  EXPECT_EQ(L::ToStringFull(std::vector<std::optional<double>>{2.75}), "2,75");
}

TEST(GenericExtension, AfterAndPrintIsNull) {
  int value = 1;
  vexa::GenericExtension::After(value, [](int& v) { v += 1; });
  EXPECT_EQ(value, 2);
  EXPECT_EQ(vexa::GenericExtension::PrintIsNull(std::shared_ptr<int>()), "null");
  // The pointer is what counts, not the 0 it points to. A plain int cannot be null at all, so the
  // next check expects the same answer.
  EXPECT_EQ(vexa::GenericExtension::PrintIsNull(std::make_shared<int>(0)), "not null");
  EXPECT_EQ(vexa::GenericExtension::PrintIsNull(0), "not null");
  EXPECT_EQ(vexa::GenericExtension::PrintIsNull(std::optional<int>()), "null");
}

}  // namespace

namespace {

// The reference is bound when the fixture is constructed, before SetUp runs, so it relies on
// ResetShared leaving the shared generator at the same address.
class ListRandom : public ::testing::Test {
 protected:
  void SetUp() override { eng::Random::ResetShared(); }
  eng::Random& random = eng::Random::Shared();
};

TEST_F(ListRandom, RandomOverAnyIndexableSequence) {
  const Ints* absent = nullptr;
  // The absent and the empty list must leave all three draws in the queue. The later calls then
  // use them in order: 1 picks "b", 2 picks 6 and 0 picks "only".
  random.Script({1, 2, 0});
  EXPECT_EQ(L::Random(absent), 0);
  EXPECT_EQ(L::Random(Words{}), "");
  EXPECT_EQ(random.scriptedCount(), 3u);
  EXPECT_EQ(L::Random(Words{"a", "b"}), "b");
  EXPECT_EQ(L::Random(std::array<int, 3>{4, 5, 6}), 6);
  Words held{"only"};
  Words* pointer = &held;
  EXPECT_EQ(L::Random(pointer), "only");

  EXPECT_EQ(L::RandomIndex(absent), -1);
  EXPECT_EQ(L::RandomIndex(Ints{}), -1);
  // The second argument is the start index, and the draw is the index itself, not an offset from
  // the start.
  random.Script({2});
  EXPECT_EQ(L::RandomIndex(Ints{1, 2, 3}, 2), 2);
  EXPECT_EQ(random.scriptedCount(), 0u);
}

TEST_F(ListRandom, RandomExceptRedrawsRejectedElements) {
  // Index 1 holds the rejected 2 and comes up twice; the third draw reaches the 3.
  random.Script({1, 1, 2});
  EXPECT_EQ(L::RandomExcept(Ints{1, 2, 3}, Is(2)), 3);
  EXPECT_EQ(random.scriptedCount(), 0u);
}

TEST_F(ListRandom, RandomExceptOnALongListFindsTheOneAcceptableElement) {
  // Every index but the last is drawn and rejected first, across several words of marks.
  for (const int32_t n : {130, 2000}) {
    Ints list(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i + 1;
    // Script n - 1 different rejected indices, from n - 2 down to 0. The next line repeats two of
    // them before the good index. Giving up after n rejections, without looking for repeats, would
    // stop too early.
    for (int32_t i = n - 2; i >= 0; --i) random.Script({static_cast<double>(i)});
    random.Script({static_cast<double>(n - 2), 0.0, static_cast<double>(n - 1)});
    int rejected = 0;
    EXPECT_EQ(L::RandomExcept(list,
                              [&](int v) {
                                const bool reject = v != n;
                                rejected += reject ? 1 : 0;
                                return reject;
                              }),
              n)
        << n;
    // The predicate still runs on a repeat: for 130 elements that makes 129 first rejections plus
    // 2 repeats, 131 in all.
    EXPECT_EQ(rejected, n + 1) << n;  // repeats of rejected indices are drawn again, not counted
    EXPECT_EQ(random.scriptedCount(), 0u);
  }
}

TEST_F(ListRandom, RandomExceptWithNothingAcceptableEnds) {
  int calls = 0;
  auto rejectAll = [&calls](int) {
    ++calls;
    return true;
  };
  // Indices 0 and 2 are both rejected by the third draw, the fourth repeats 0, and the fifth
  // rejects 1, the last one open.
  random.Script({0, 0, 2, 0, 1});
  EXPECT_EQ(L::RandomExcept(Ints{4, 5, 6}, rejectAll), 0);
  EXPECT_EQ(calls, 5);  // until every index was rejected once
  EXPECT_EQ(random.scriptedCount(), 0u);

  random.Script({0});
  EXPECT_EQ(L::RandomExcept(Ints{}, rejectAll), 0);  // draws nothing
  EXPECT_EQ(random.scriptedCount(), 1u);
  // Drops the unused draw so that the long list below runs on the generator's own draws.
  random.ClearScript();

  Ints longList(3000, 1);
  EXPECT_EQ(L::RandomExcept(longList, rejectAll), 0);
  const std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(1)};
  EXPECT_EQ(L::RandomExcept(pointers, [](const std::shared_ptr<int>&) { return true; }), nullptr);
}

TEST_F(ListRandom, WeightedAndPriorityPicks) {
  const Words words{"a", "b", "c"};
  // Only "b" has weight, so the total is 5 and the draws 0 and 4 are the two ends of its range.
  // Draw 0 must pass over "a", whose weight is zero.
  auto weights = [](const std::string& w) { return w == "b" ? 5 : 0; };
  for (double r : {0, 4}) {
    random.Script({r});
    EXPECT_EQ(L::RandomElementByWeight(words, weights), "b");
    random.Script({r});
    EXPECT_EQ(L::RandomIndexByWeight(words, weights), 1);
  }
  // One zero for each of the three calls below. They draw even though the weights add up to zero,
  // and a leftover would shift the scripted picks further down.
  random.Script({0, 0, 0});
  EXPECT_EQ(L::RandomElementByWeight(words, [](const std::string&) { return 0; }), "");
  EXPECT_EQ(L::RandomIndexByWeight(words, [](const std::string&) { return 0; }), -1);
  EXPECT_EQ(L::RandomIndexByWeight(Ints{0, 0}), -1);

  auto priority = [](const std::string& w) { return w == "a" ? 1 : 3; };
  // The draw counts among the elements of highest priority only: "b" and "c" share priority 3, so
  // 0 means "b" and 1 means "c".
  random.Script({0, 1});
  EXPECT_EQ(L::RandomByMaxPriority(words, priority), "b");
  EXPECT_EQ(L::RandomByMaxPriority(words, priority), "c");
  random.Script({2});  // outside a draw over the two candidates
  EXPECT_THROW((void)L::RandomByMaxPriority(words, priority), eng::InvalidOperation);
  random.ClearScript();
  random.Script({0});
  EXPECT_EQ(L::RandomByMaxPriority(Words{}, priority), "");
  EXPECT_EQ(random.scriptedCount(), 1u);
}

TEST_F(ListRandom, RandomizeKeepsElementsBelowTheStart) {
  Ints items{1, 2, 3, 4};
  random.Script({9});
  L::Randomize(items);  // the default swap count changes nothing and draws nothing
  EXPECT_EQ(items, (Ints{1, 2, 3, 4}));
  EXPECT_EQ(random.scriptedCount(), 1u);
  random.ClearScript();

  // Two swaps from index 1 on, each taking two draws. The first exchanges positions 1 and 3,
  // turning 1, 2, 3, 4 into 1, 4, 3, 2; the second swaps position 2 with itself and changes
  // nothing.
  random.Script({1, 3, 2, 2});
  L::Randomize(items, 2, 1);
  EXPECT_EQ(items, (Ints{1, 4, 3, 2}));
  EXPECT_EQ(random.scriptedCount(), 0u);
}

}  // namespace
