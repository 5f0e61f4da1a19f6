/*
 * Checks a wrapping index, mostly with a capacity of five: setting it, reading the wrapped value
 * through the integer conversion, offsetting it by methods or operators, and printing it. At
 * builds a fresh index for each table row, so the rows share no state. The stepping test instead
 * keeps one index and follows its wrapped value and its unclamped counter side by side.
 */
#include <gtest/gtest.h>

#include "core/LoopingIndex.h"

namespace {

using vexa::LoopingIndex;

LoopingIndex At(int32_t position, int32_t capacity = 5) {
  LoopingIndex index(capacity);
  index.Set(position);
  return index;
}

// A single wrap is applied, and only at the top: 7 gives 7 - 5 = 2, but 12 gives 7, still past the
// capacity, and -1 stays -1. The unclamped index keeps the value as it was set.
TEST(LoopingIndex, SetWrapsOnce) {
  struct Case {
    int32_t set, current;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{5, 0}, Case{7, 2}, Case{12, 7}, Case{-1, -1}}) {
    LoopingIndex index = At(c.set);
    EXPECT_EQ(static_cast<int32_t>(index), c.current) << c.set;
    EXPECT_EQ(index.currentUnclampedIndex, c.set);
  }
}

TEST(LoopingIndex, Arithmetic) {
  struct Case {
    const char* what;
    int32_t got, expected;
  };
  // Offsets wrap at both ends: 1 - 2 = -1, plus 5 gives 4. The last row shows that next() starts
  // its result's unclamped index at the wrapped 0, not at 5.
  const Case cases[] = {
      {"NextIndex(3) at 4", At(4).NextIndex(3), 2},
      {"NextIndex() at 3", At(3).NextIndex(), 4},
      {"NextIndex() at 4", At(4).NextIndex(), 0},
      {"PreviousIndex(2) at 1", At(1).PreviousIndex(2), 4},
      {"PreviousIndex() at 0", At(0).PreviousIndex(), 4},
      {"1 + -2", At(1) + -2, 4},
      {"1 - 2", At(1) - 2, 4},
      {"1 + 3", At(1) + 3, 4},
      {"1 - -3", At(1) - -3, 4},
      {"1 + 0", At(1) + 0, 1},
      {"next of 4", static_cast<int32_t>(At(4).next()), 0},
      {"previous of 0", static_cast<int32_t>(At(0).previous()), 4},
      {"next's unclamped", At(4).next().currentUnclampedIndex, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// The two values drift apart: the unclamped index runs 0, -1, 2, 5 while the wrapped one runs 0,
// 4, 2, 0.
TEST(LoopingIndex, NextAndPreviousMoveTheUnclampedIndexToo) {
  LoopingIndex index = At(0);
  index.Previous();
  EXPECT_EQ(static_cast<int32_t>(index), 4);
  EXPECT_EQ(index.currentUnclampedIndex, -1);
  index.Next(3);
  EXPECT_EQ(static_cast<int32_t>(index), 2);
  EXPECT_EQ(index.currentUnclampedIndex, 2);
  index.Next();
  index.Next();
  index.Next();
  EXPECT_EQ(static_cast<int32_t>(index), 0);
  EXPECT_EQ(index.currentUnclampedIndex, 5);
}

TEST(LoopingIndex, Text) {
  EXPECT_EQ(At(2).ToString(), "[2, (5)]");
  EXPECT_EQ(LoopingIndex().ToString(), "[0, (0)]");
}

}  // namespace
