/*
 * Exercises the 32-bit integer helpers, and a few 64-bit counterparts, for text conversion, digit
 * counting, writing into a char table, wrap-around counting, bit masks and random bit picks.
 * Several tests walk a table of cases, so a new edge case is usually one more row. The random bit
 * test resets the shared generator first and then scripts its draws, which makes each pick
 * predictable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Extensions/IntExtension.h"
#include "core/Extensions/LongExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

using namespace vexa;

TEST(IntExtension, ToStringFastTakesZeroToNineHundredNinetyNineFromTheCache) {
  struct Case {
    int32_t number;
    const char* text;
    // True when the text comes from the shared store. The rows 999 and 1000 sit on both sides of
    // its upper end, and -1 lies just below its lower one.
    bool cached;
  } cases[] = {{0, "0", true},        {7, "7", true},    {999, "999", true},
               {1000, "1000", false}, {-1, "-1", false}, {INT_MIN, "-2147483648", false}};
  for (const Case& c : cases) {
    const CachedString first = IntExtension::ToStringFast(c.number);
    const CachedString second = IntExtension::ToStringFast(c.number);
    EXPECT_EQ(first.str(), c.text);
    EXPECT_EQ(first.cached() != nullptr, c.cached) << c.number;
    if (c.cached) {
      EXPECT_EQ(first.cached(), second.cached()) << "the cached object itself, every call";
    }
  }
  // A temporary hands its text out by value.
  const std::string copy = IntExtension::ToStringFast(1234).str();
  EXPECT_EQ(copy, "1234");
}

TEST(IntExtension, FormattedToStringFastIsTheMemoisedFormat) {
  // Held as references, since the check at the end compares addresses: equal addresses show that
  // the second call handed out the string stored by the first.
  const std::string& a = IntExtension::ToStringFast(7, "{0:D3}");
  const std::string& b = IntExtension::ToStringFast(7, "{0:D3}");
  EXPECT_EQ(a, "007");
  EXPECT_EQ(&a, &b);
}

// Lengths step up at powers of ten, so rows sit on both sides of several of them. The sign counts
// as one character: INT_MIN has ten digits and gives 11. It cannot simply be negated first, as
// 2147483648 does not fit in int32_t.
TEST(IntExtension, LengthCountsDigitsAndSign) {
  struct Case {
    int32_t i;
    int32_t length;
  } cases[] = {{0, 1},           {9, 1},        {10, 2},       {99, 2},           {100, 3},
               {9999, 4},        {10000, 5},    {99999999, 8}, {100000000, 9},    {999999999, 9},
               {1000000000, 10}, {INT_MAX, 10}, {-5, 2},       {-1000000000, 11}, {INT_MIN, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntExtension::GetLength(c.i), c.length) << c.i;
    EXPECT_EQ(static_cast<int32_t>(std::to_string(c.i).size()), c.length) << c.i;
    if (c.i >= 0) {
      EXPECT_EQ(IntExtension::GetLengthPositive(c.i), c.length) << c.i;
    }
  }
}

TEST(IntExtension, FillWritesDigitsAtIndexAndReturnsTheEnd) {
  struct Case {
    int32_t number;
    int32_t index;
  } cases[] = {{-305, 2}, {0, 0}, {7, 3}, {1000000000, 1}, {INT_MAX, 0}, {INT_MIN, 0}, {-1, 5}};
  for (const Case& c : cases) {
    // Sixteen slots hold the longest row, the 11 characters of INT_MIN. The '#' filler shows a
    // write on either side of the number.
    std::vector<char> table(16, '#');
    const int32_t end = IntExtension::Fill(c.number, table, c.index);
    const std::string expected = std::to_string(c.number);
    EXPECT_EQ(end, c.index + static_cast<int32_t>(expected.size())) << c.number;
    EXPECT_EQ(std::string(table.begin() + c.index, table.begin() + end), expected);
    EXPECT_EQ(std::string(table.begin(), table.begin() + c.index),
              std::string(static_cast<size_t>(c.index), '#'));
    EXPECT_EQ(std::string(table.begin() + end, table.end()),
              std::string(table.size() - static_cast<size_t>(end), '#'));
  }
  std::vector<char> table(8, '#');
  // Three digits from index 1 take slots 1 to 3, so the returned end is 4, one past the last
  // digit.
  EXPECT_EQ(IntExtension::FillPositive(305, table, 1), 4);
  EXPECT_EQ(std::string(table.begin(), table.end()), "#305####");
}

TEST(IntExtension, FillIntoATooShortTableRaisesAndWritesNothing) {
  std::vector<char> table(4, '#');
  // -305 needs four characters, so from index 1 it would end at 5 in a table of 4. The room has to
  // be checked before the first write, or the look at the table below would find stray characters.
  EXPECT_THROW((void)IntExtension::Fill(-305, table, 1), eng::IndexOutOfRange);
  EXPECT_THROW((void)IntExtension::Fill(12345, table, 0), eng::IndexOutOfRange);
  EXPECT_THROW((void)IntExtension::FillPositive(1, table, 4), eng::IndexOutOfRange);
  EXPECT_THROW((void)IntExtension::FillPositive(1, table, -1), eng::IndexOutOfRange);
  EXPECT_EQ(std::string(table.begin(), table.end()), "####");
  EXPECT_EQ(IntExtension::Fill(-305, table, 0), 4);
}

// There is no digit check: each unit adds its code minus '0' to ten times the value so far. So
// "4a" gives 4 * 10 + (97 - 48) = 89, and 2147483648 wraps round to INT_MIN.
TEST(IntExtension, ToInt32AccumulatesEveryUnitAsADigit) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"", 0},
               {"0", 0},
               {"-42", -42},
               {"4a", 89},
               {"2147483647", INT_MAX},
               {"2147483648", INT_MIN},
               {"-2147483648", INT_MIN},
               {"\xC3\xA9", 0xE9 - '0'}};  // é is one unit
  for (const Case& c : cases) EXPECT_EQ(IntExtension::ToInt32(c.text), c.value) << c.text;
  EXPECT_EQ(IntExtension::ToInt32Impl("x12", 1), 12);
}

// The results are those of lowering the sum by max - defaultValue until it is below max. For
// example 3 + 7 = 10 with max 3 goes to 7, 4, 1, and 2 + 4 = 6 with max 5 and default 1 gives 6 -
// 5 + 1 = 2. A sum below zero is left as it is.
TEST(IntExtension, IncrementCeilWraps) {
  struct Case {
    int32_t i, max, increment, defaultValue, result;
  } cases[] = {{0, 5, 1, 0, 1}, {4, 5, 1, 0, 0}, {2, 5, 4, 1, 2}, {3, 3, 7, 0, 1}, {-3, 5, 1, 0, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntExtension::IncrementCeil(c.i, c.max, c.increment, c.defaultValue), c.result)
        << c.i << " " << c.max;
  }
  // A default at or above max could never bring the value down: refused instead of hanging.
  EXPECT_THROW((void)IntExtension::IncrementCeil(4, 5, 1, 5), eng::ArgumentOutOfRange);
  EXPECT_EQ(IntExtension::IncrementCeil(1, 5, 1, 7), 2);  // below max: no wrap needed
}

TEST(IntExtension, BitsAndFlags) {
  EXPECT_EQ(IntExtension::AddBit(0, 3), 8);
  EXPECT_EQ(IntExtension::AddBit(0, 35), 8) << "index & 31";
  EXPECT_EQ(IntExtension::AddBit(0, 31), INT_MIN);
  EXPECT_EQ(IntExtension::RemoveBit(15, 1), 13);
  EXPECT_TRUE(IntExtension::HasBit(8, 3));
  EXPECT_FALSE(IntExtension::HasBit(8, 2));
  EXPECT_TRUE(IntExtension::HasFlag(0b0110, 0b0011)) << "any bit of the mask";
  EXPECT_FALSE(IntExtension::HasFlag(0b0100, 0b0011));
  EXPECT_EQ(IntExtension::AddFlag(1, 6), 7);
  EXPECT_EQ(IntExtension::RemoveFlag(7, 6), 1);
  EXPECT_EQ(LongExtension::AddBit(0, 63), INT64_MIN);
  EXPECT_EQ(LongExtension::AddBit(0, 64), 1) << "index & 63";
  EXPECT_EQ(LongExtension::RemoveBit(-1, 40), ~(int64_t{1} << 40));
  EXPECT_TRUE(LongExtension::HasBit(int64_t{1} << 40, 40));
  // 40 & 31 is 8, so a shift done in 32 bits would mistake bit 40 for bit 8.
  EXPECT_FALSE(LongExtension::HasBit(int64_t{1} << 40, 8));
  EXPECT_EQ(IntExtension::ToIntArray({1, 65535}), (std::vector<int32_t>{1, 65535}));
}

TEST(IntExtension, RandomBitCountsSetBitsRoundAndRound) {
  eng::Random::ResetShared();
  EXPECT_EQ(IntExtension::RandomBit(0), -1);
  EXPECT_EQ(LongExtension::RandomBit(0), -1);
  // With a single bit set the answer does not depend on the draw, so unscripted draws will do.
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(IntExtension::RandomBit(8), 3);
    EXPECT_EQ(IntExtension::RandomBit(1), 0);
  }
  // Bits 1 and 3 are set: a draw r picks the max(r, 1)-th set bit met, walking 0..31 cyclically.
  struct Case {
    int draw;
    int32_t bit;
  } cases[] = {{0, 1}, {1, 1}, {2, 3}, {3, 1}, {4, 3}, {31, 1}};
  for (const Case& c : cases) {
    eng::Random::Shared().Script({static_cast<double>(c.draw)});
    EXPECT_EQ(IntExtension::RandomBit(0b1010), c.bit) << c.draw;
  }
  // Bits 0 and 31 are set, so the second one met is the sign bit.
  eng::Random::Shared().Script({2});
  EXPECT_EQ(IntExtension::RandomBit(INT_MIN | 1), 31);
  eng::Random::Shared().Script({63});
  EXPECT_EQ(LongExtension::RandomBit(INT64_MIN | 1), 0) << "63rd set bit of two: the first one again";
  eng::Random::Shared().Script({2});
  EXPECT_EQ(LongExtension::RandomBit(INT64_MIN | 1), 63);
}
