/*
 * Checks random helpers by feeding the shared generator a script of draws, which it hands out in
 * order. Expected values therefore also fix how many draws a helper makes and in which order, and
 * a scripted count of zero proves that none is left over. Where a result cannot be scripted
 * simply, many real draws are collected into a set.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/Extensions/RandomExtension.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace {

namespace R = vexa::RandomExtension;

class RandomExtension : public ::testing::Test {
 protected:
  // The generator is shared by the whole process, so draws left over from another test would shift
  // every result here.
  void SetUp() override { eng::Random::ResetShared(); }
  eng::Random& random = eng::Random::Shared();
};

// A chance succeeds when the draw is strictly below the percentage, so 0 fails even on a draw of
// 0, and 100 fails on a draw of exactly 100. The coin flips need a draw above one half: 0.5 itself
// gives false or -1.
TEST_F(RandomExtension, ChancesUnderScriptedDraws) {
  struct Case {
    float percentage;
    double draw;
    bool expected;
  };
  for (const Case& c : {Case{0.f, 0.0, false}, Case{0.f, 100.0, false}, Case{100.f, 100.0, false},
                        Case{100.f, 99.9, true}, Case{50.f, 49.0, true}, Case{50.f, 50.0, false}}) {
    random.Script({c.draw});
    EXPECT_EQ(R::Percentage(c.percentage), c.expected) << c.percentage << " at " << c.draw;
  }
  random.Script({0.5, 0.51, 0.5, 0.51});
  EXPECT_FALSE(R::Boolean());
  EXPECT_TRUE(R::Boolean());
  EXPECT_EQ(R::Sign(), -1);
  EXPECT_EQ(R::Sign(), 1);
  EXPECT_EQ(random.scriptedCount(), 0u);
}

TEST_F(RandomExtension, Ranges) {
  random.Script({3, 1.5, 2.5});
  EXPECT_EQ(R::Range(0, 5), 3);
  EXPECT_EQ(R::Range(1.f, 2.f), 1.5f);
  EXPECT_EQ(R::Range(eng::Vector2(2.f, 3.f)), 2.5f);
}

// With two valid ranges the first draw is the coin, on a scale of 100: 10 picks the low range, 50
// the high one. The second draw is the value. A reversed range is skipped without a coin, and if
// both are reversed the result is 0 with an error logged.
TEST_F(RandomExtension, UnionTakesEachValidRangeByACoin) {
  eng::LogCapture log;
  random.Script({10, 0.5});
  EXPECT_EQ(R::Union(0.f, 1.f, 5.f, 6.f), 0.5f);
  random.Script({50, 5.5});
  EXPECT_EQ(R::Union(0.f, 1.f, 5.f, 6.f), 5.5f);
  random.Script({5.25});  // one draw, from the high range only
  EXPECT_EQ(R::Union(2.f, 1.f, 5.f, 6.f), 5.25f);
  random.Script({0.75});
  EXPECT_EQ(R::Union(0.f, 1.f, 6.f, 5.f), 0.75f);
  EXPECT_EQ(random.scriptedCount(), 0u);
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(R::Union(2.f, 1.f, 6.f, 5.f), 0.f);
  EXPECT_EQ(log.Texts(eng::LogType::Error), std::vector<std::string>{"Invalid ranges!"});
}

TEST_F(RandomExtension, ExcludeOneValueChoosesASide) {
  struct Case {
    int32_t excluded;
    std::set<int32_t> allowed;
  };
  // Excluding an end value leaves one side only, while excluding 2 leaves two. With 300 draws over
  // four values, missing one of them by chance is practically impossible.
  for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{4, {0, 1, 2, 3}}, Case{2, {0, 1, 3, 4}}}) {
    std::set<int32_t> seen;
    for (int i = 0; i < 300; ++i) seen.insert(R::Exclude(0, 5, c.excluded));
    EXPECT_EQ(seen, c.allowed) << c.excluded;
  }
  // The first draw picks the side and the second the value within it: 0.6 goes below 2 and 0.4
  // above it.
  random.Script({0.6, 1, 0.4, 3});
  EXPECT_EQ(R::Exclude(0, 5, 2), 1);  // above one half: the side below
  EXPECT_EQ(R::Exclude(0, 5, 2), 3);
}

TEST_F(RandomExtension, ExcludeListRedrawsUntilAllowed) {
  // The draws 1 and 3 are both excluded and thrown away, so all three are used up before 2 is
  // returned.
  random.Script({1, 3, 2});
  EXPECT_EQ(R::Exclude(0, 5, std::vector<int32_t>{1, 3}), 2);
  EXPECT_EQ(random.scriptedCount(), 0u);
}

// Redrawing could never succeed here, so the helper has to notice that the whole range is excluded
// and return its single draw. Duplicates, order and values outside the range must not confuse that
// check: in the last row -1 and 7 do not count, yet 0 and 1 cover the range.
TEST_F(RandomExtension, ExcludeListWithEveryValueExcludedReturnsOneDraw) {
  struct Case {
    int32_t min, max;
    std::vector<int32_t> excluded;
    double draw;
  };
  const Case cases[] = {
      {0, 3, {2, 0, 1, 1}, 1},
      {5, 5, {5}, 5},
      {5, 2, {3, 4, 5}, 4},  // a reversed range draws from (2, 5]
      {0, 2, {-1, 0, 7, 1}, 0},
  };
  for (const Case& c : cases) {
    random.Script({c.draw});
    EXPECT_EQ(R::Exclude(c.min, c.max, c.excluded), static_cast<int32_t>(c.draw));
    EXPECT_EQ(random.scriptedCount(), 0u);
  }
  // Unscripted, it still returns.
  EXPECT_GE(R::Exclude(0, 3, std::vector<int32_t>{0, 1, 2}), 0);
}

}  // namespace
