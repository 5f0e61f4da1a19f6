/*
 * Checks a bag that hands out a run of consecutive integers in random order, each once per round,
 * before any comes again. The shared random generator is reset before each test, and one test
 * scripts its draws so that the exact order can be predicted. Sizes of one, zero and below zero
 * are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/AntiRepeatRandom.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace {

class AntiRepeatRandom : public ::testing::Test {
 protected:
  void SetUp() override { eng::Random::ResetShared(); }
};

TEST_F(AntiRepeatRandom, EveryValueOncePerRound) {
  vexa::AntiRepeatRandom bag(4, 10);
  for (int round = 0; round < 3; ++round) {
    std::vector<int32_t> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(bag.Next());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int32_t>{10, 11, 12, 13})) << "round " << round;
  }
}

TEST_F(AntiRepeatRandom, DrawsAmongTheValuesNotYetDrawn) {
  vexa::AntiRepeatRandom bag(4, 10);
  // Draws are over [index, 4): 3, then 1 in [1, 4), 3 in [2, 4), 3 in [3, 4), then 0 in a new round.
  eng::Random::Shared().Script({3, 1, 3, 3, 0});
  // Each draw swaps the chosen slot with the current one: {10,11,12,13} gives 13 and becomes
  // {13,11,12,10}; then come 11, 10 and 12, leaving {13,11,10,12}. The second round begins from
  // that order, not a restored one, so a draw of 0 gives 13 and not 10.
  std::vector<int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(bag.Next());
  EXPECT_EQ(drawn, (std::vector<int32_t>{13, 11, 10, 12, 13}));
}

TEST_F(AntiRepeatRandom, SizesAtTheEdges) {
  vexa::AntiRepeatRandom one(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.Next(), 0);
  vexa::AntiRepeatRandom empty(0);
  // An empty bag can be built and fails only when drawn from, whereas a negative size is refused
  // by the constructor.
  EXPECT_THROW(empty.Next(), eng::IndexOutOfRange);
  EXPECT_THROW(vexa::AntiRepeatRandom(-1), eng::Overflow);
}

}  // namespace
