/*
 * Checks the text and type of argument errors, and integer arithmetic and conversions whose
 * awkward inputs must end in an exception or a fixed value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Convert.h"
#include "engine/core/Exceptions.h"

TEST(Exceptions, ArgumentErrorsCarryTheParameterName) {
  eng::ArgumentNull e("source");
  EXPECT_EQ(e.Message(), "Value cannot be null. (Parameter 'source')");
  EXPECT_EQ(e.ParamName(), "source");
  EXPECT_STREQ(e.TypeName(), "System.ArgumentNullException");
  EXPECT_THROW(throw eng::ArgumentOutOfRange("index"), eng::ArgumentError);
}

TEST(Exceptions, IntegerDivisionChecksBeforeItTraps) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_THROW((void)eng::Div(1, 0), eng::DivideByZero);
  EXPECT_THROW((void)eng::Mod(1, 0), eng::DivideByZero);
  // The result would be 2147483648, one more than an int32_t can hold.
  EXPECT_THROW((void)eng::Div(kMin, -1), eng::Overflow);
  // Division rounds toward zero and the remainder takes the sign of the dividend: -3 * 2 + -1 =
  // -7.
  EXPECT_EQ(eng::Div(-7, 2), -3);
  EXPECT_EQ(eng::Mod(-7, 2), -1);
  EXPECT_THROW((void)eng::Div(int64_t{5}, int64_t{0}), eng::DivideByZero);
}

TEST(Convert, FloatToIntTruncatesAndGivesTheSmallestIntOutOfRange) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, 2147483647},
      {2147483648.0, INT32_MIN},
      {-2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {std::nan(""), INT32_MIN},
      {INFINITY, INT32_MIN},
      {-INFINITY, INT32_MIN},
      {-0.5, 0},
  };
  for (auto& c : cases) EXPECT_EQ(eng::DoubleToInt(c.in), c.out) << c.in;
  EXPECT_EQ(eng::FloatToInt(3e9f), INT32_MIN);
  EXPECT_EQ(eng::FloatToInt(std::nanf("")), INT32_MIN);
}
