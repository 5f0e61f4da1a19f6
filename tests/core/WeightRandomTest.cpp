/*
 * Checks weighted picking by scripting the draws of the shared random generator and comparing the
 * indices returned. The picker lays the weights out as a table in which an index appears as often
 * as its weight, draws a slot, and offers the candidate and the previous pick to a skip function
 * that may refuse it.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/WeightRandom.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace {

class WeightRandom : public ::testing::Test {
 protected:
  void SetUp() override { eng::Random::ResetShared(); }
  // Bound before SetUp runs, so it relies on ResetShared resetting the same object in place.
  eng::Random& random = eng::Random::Shared();
};

auto Never = [](int32_t, int32_t) { return false; };

TEST_F(WeightRandom, PicksInProportionToTheWeights) {
  vexa::WeightRandom picker({0, 3, 1});
  // The table is [1, 1, 1, 2]: draws index it.
  random.Script({0, 2, 3});
  EXPECT_EQ(picker.Next(Never), 1);
  EXPECT_EQ(picker.Next(Never), 1);
  EXPECT_EQ(picker.Next(Never), 2);
  random.Script({4});  // outside the draw over a table of four entries
  EXPECT_THROW(picker.Next(Never), eng::InvalidOperation);

  std::map<int32_t, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[picker.Next(Never)];
  EXPECT_EQ(counts.count(0), 0u);
  // Weights 3 and 1 give about 3000 and 1000 of the 4000 picks; ratios from 2.6 to 3.4 pass.
  EXPECT_NEAR(static_cast<double>(counts[1]) / counts[2], 3.0, 0.4);
}

TEST_F(WeightRandom, SkipAvoidingRepeatsAlternates) {
  vexa::WeightRandom picker({0, 3, 1});
  auto noRepeat = [](int32_t candidate, int32_t last) { return candidate == last; };
  int32_t previous = picker.Next(noRepeat);
  for (int i = 0; i < 20; ++i) {
    const int32_t pick = picker.Next(noRepeat);
    EXPECT_NE(pick, previous);
    EXPECT_TRUE(pick == 1 || pick == 2);
    previous = pick;
  }
}

TEST_F(WeightRandom, OneEntryDrawsNothingButOneIndexWithMoreEntriesDoes) {
  int skips = 0;
  auto counting = [&skips](int32_t, int32_t) {
    ++skips;
    return false;
  };
  vexa::WeightRandom single({1});
  // The scripted draw must still be unread after three picks, which proves that a one-entry table
  // is answered without drawing or calling skip.
  random.Script({0});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(single.Next(counting), 0);
  EXPECT_EQ(skips, 0);
  EXPECT_EQ(random.scriptedCount(), 1u);
  random.ClearScript();

  // Weight 5 fills five slots with index 0, so each pick draws and asks skip although the result
  // cannot vary.
  vexa::WeightRandom five({5});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(five.Next(counting), 0);
  EXPECT_EQ(skips, 3);
}

TEST_F(WeightRandom, SkipRejectingEverythingEndsWithTheLastCandidate) {
  vexa::WeightRandom picker({2, 1});  // table [0, 0, 1]
  int skips = 0;
  auto always = [&skips](int32_t, int32_t) {
    ++skips;
    return true;
  };
  // The draws offer 0, 0 and 1, and all are refused. After three refusals, here the table's size,
  // the last candidate is returned; without a limit this skip function would loop forever.
  random.Script({0, 1, 2});
  EXPECT_EQ(picker.Next(always), 1);
  EXPECT_EQ(skips, 3);
  EXPECT_EQ(random.scriptedCount(), 0u);

  // Each call starts afresh; unscripted it returns too.
  const int32_t pick = picker.Next(always);
  EXPECT_TRUE(pick == 0 || pick == 1);

  // The previous pick is what skip sees next.
  std::vector<int32_t> seenLast;
  random.Script({2});
  picker.Next([&](int32_t, int32_t last) {
    seenLast.push_back(last);
    return false;
  });
  EXPECT_EQ(seenLast, std::vector<int32_t>{pick});
}

TEST_F(WeightRandom, NoEntries) {
  // Zero and negative weights add no slots. The picker can still be built, and it is Next that
  // throws.
  vexa::WeightRandom picker({0, -2});
  EXPECT_THROW(picker.Next(Never), eng::IndexOutOfRange);
  EXPECT_THROW(vexa::WeightRandom({}).Next(Never), eng::IndexOutOfRange);
}

}  // namespace
