/*
 * Pins the numeric rules of the float and integer helpers: easing curves, rounding, range checks,
 * modulo, clamping, wrapping powers, interpolation and arithmetic progressions. The calls are
 * static and keep no state between tests, so the cases can run in any order. Exact equality is
 * used where a result has to hit a bound or a rounded value precisely, and exceptions are expected
 * for input that has no answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/MathfArithmeticProgression.h"
#include "core/MathfHelper.h"
#include "engine/core/Exceptions.h"

using namespace vexa;

// The one-argument form holds input outside 0 to 1 at the ends. Inside, the curve rises above 1
// before it settles: it is already 0.8 at the midpoint and more than 1.008 near 0.9167.
TEST(MathfHelper, HerpEasesWithASmallOvershoot) {
  struct Case {
    float value;
    float expected;
  } cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}, {2.f, 1.f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MathfHelper::Herp(c.value), c.expected) << c.value;
  EXPECT_GT(MathfHelper::Herp(0.9167f), 1.008f);
  // The three-argument form uses the eased value as the blend factor, here 10 - 9 * 0.8 = 2.8.
  EXPECT_FLOAT_EQ(MathfHelper::Herp(10.f, 1.f, 0.5f), 10.f + (1.f - 10.f) * 0.8f);
  EXPECT_EQ(MathfHelper::Herp(3.f, 5.f, 0.f), 3.f);
}

// Compared without tolerance, because an animation must land on its end value. A position of 7,
// past the end, gives the same 5 as a position of 1.
TEST(MathfHelper, BerpStartsAndEndsExactly) {
  EXPECT_EQ(MathfHelper::Berp(2.f, 5.f, 0.f), 2.f);
  EXPECT_EQ(MathfHelper::Berp(2.f, 5.f, 1.f), 5.f);
  EXPECT_EQ(MathfHelper::Berp(2.f, 5.f, 7.f), 5.f);
}

TEST(MathfHelper, RoundingAndTolerantComparison) {
  // Ties go to the even digit: 0.125 scaled by 100 is 12.5, which becomes 12 and then 0.12.
  // Likewise 2.5 becomes 2.
  EXPECT_EQ(MathfHelper::RoundToPrecision(0.125f, 2), 0.12f);
  EXPECT_EQ(MathfHelper::RoundToPrecision(1.005f, 0), 1.f);
  EXPECT_EQ(MathfHelper::RoundToPrecision(2.5f, 0), 2.f);
  EXPECT_TRUE(MathfHelper::ApproximatelyScale(1.0001f, 1.0004f, 3));
  EXPECT_FALSE(MathfHelper::ApproximatelyScale(1.001f, 1.002f, 3));
}

TEST(MathfHelper, RangesModuloAndClamps) {
  // The float form includes its upper bound, while the integer form leaves it out.
  EXPECT_TRUE(MathfHelper::Between(5.f, 0.f, 5.f));
  EXPECT_FALSE(MathfHelper::Between(5, 0, 5));
  // The result takes the sign of the divisor, unlike the % operator, which gives -1 for -1 % 5.
  // That makes it usable as an index.
  EXPECT_EQ(MathfHelper::Modulo(-1, 5), 4);
  EXPECT_EQ(MathfHelper::Modulo(7, 5), 2);
  EXPECT_EQ(MathfHelper::Modulo(-10, 5), 0);
  EXPECT_THROW((void)MathfHelper::Modulo(3, 0), eng::DivideByZero);
  // The quotient of this pair does not fit in 32 bits, and the % operator has undefined behaviour
  // for it, so it is reported as an overflow.
  EXPECT_THROW((void)MathfHelper::Modulo(std::numeric_limits<int32_t>::min(), -1), eng::Overflow);
  // Max is tested first: with min above max every value ends at one of the two.
  EXPECT_EQ(MathfHelper::MinMax(5, 10, 3), 3);
  EXPECT_EQ(MathfHelper::MinMax(2, 10, 3), 10);
  EXPECT_EQ(MathfHelper::MinMax(2.5f, 0.f, 1.f), 1.f);
  // The position inside the range, (15 - 10) / (20 - 10), is computed as a fraction even for
  // integer arguments.
  EXPECT_EQ(MathfHelper::Percentage(int64_t{15}, int64_t{10}, int64_t{20}), 0.5f);
  EXPECT_EQ(MathfHelper::Percentage(1.5f, 1.f, 3.f), 0.25f);
  // An empty list gives 0, but 0 is not a floor: the all-negative list still gives -2.
  EXPECT_EQ(MathfHelper::Max(std::vector<int64_t>{}), 0);
  EXPECT_EQ(MathfHelper::Max(std::vector<int64_t>{-5, -2, -9}), -2);
}

// The rest is the positive amount cut off at either bound: 8 + 5 = 13 keeps 10 with rest 3, and 10
// - 12 = -2 keeps 0 with rest 2. When nothing is cut the call returns false and leaves the old
// rest in place, so callers must look at the result first.
TEST(MathfHelper, RestClampAddKeepsWhatFallsOutside) {
  float value = 8.f, rest = -1.f;
  EXPECT_TRUE(MathfHelper::RestClampAdd(0.f, 10.f, value, rest, 5.f));
  EXPECT_EQ(value, 10.f);
  EXPECT_EQ(rest, 3.f);
  EXPECT_TRUE(MathfHelper::RestClampAdd(0.f, 10.f, value, rest, -12.f));
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(rest, 2.f);
  EXPECT_FALSE(MathfHelper::RestClampAdd(0.f, 10.f, value, rest, 4.f));
  EXPECT_EQ(value, 4.f);
  EXPECT_EQ(rest, 2.f);
}

// Overflow wraps in 32 bits, so 2 to the 31st is the smallest int. Negative exponents give 1, and
// Pow2N uses the exponent modulo 32: 33 acts as 1 and gives 2.
TEST(MathfHelper, PowersWrapAround) {
  EXPECT_EQ(MathfHelper::Pow(2, 10), 1024);
  EXPECT_EQ(MathfHelper::Pow(3, 0), 1);
  EXPECT_EQ(MathfHelper::Pow(3, -2), 1);
  EXPECT_EQ(MathfHelper::Pow(2, 31), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(MathfHelper::Pow2N(31), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(MathfHelper::Pow2N(33), 2);
}

TEST(MathfHelper, Interpolations) {
  const std::vector<float> curve{0.f, 10.f, 20.f};
  // Three points make two segments, so 0.75 lands at 0.75 * 2 = 1.5, halfway between 10 and 20. A
  // curve needs at least two points, as the throwing calls below show.
  EXPECT_EQ(MathfHelper::Lerp(curve, 0.75f), 15.f);
  EXPECT_EQ(MathfHelper::Lerp(curve, 1.f), 20.f);
  EXPECT_EQ(MathfHelper::Lerp(curve, -3.f), 0.f);
  EXPECT_THROW((void)MathfHelper::Lerp(std::vector<float>{1.f}, 0.5f), eng::IndexOutOfRange);
  EXPECT_THROW((void)MathfHelper::Lerp(std::vector<float>{}, 0.5f), eng::IndexOutOfRange);

  EXPECT_EQ(MathfHelper::Lerp(0, 5, 0.5f), 2);                    // 2.5 to the even 2
  EXPECT_EQ(MathfHelper::Lerp(0, 7, 0.5f), 4);                    // 3.5 to the even 4
  EXPECT_EQ(MathfHelper::Lerp(int64_t{0}, int64_t{7}, 0.5f), 3);  // truncated
  EXPECT_EQ(MathfHelper::Lerp(0, 7, 2.f), 7);
  EXPECT_EQ(MathfHelper::LerpUnClamped(0, 7, 2.f), 14);
  // The step of -5.5 loses its fraction before it is added, giving 10 - 5 = 5. Truncating the sum
  // of about 4.5 would give 4.
  EXPECT_EQ(MathfHelper::LerpUnClamped(int64_t{10}, int64_t{0}, 0.55f), 5);
  EXPECT_EQ(MathfHelper::LerpWithoutClamp(1.f, 3.f, 2.f), 5.f);
}

TEST(MathfArithmeticProgression, SumCountAndRate) {
  // The terms average (1 + 3) / 2 = 2, so five of them sum to 10. The search returns one less than
  // the first count that reaches the sum, hence 4. Started at 7 with a sum of 0, it stops at once
  // and returns 6.
  EXPECT_EQ(MathfArithmeticProgression::Sum(1.f, 3.f, 5), 10.f);
  EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1.f, 3.f, 10.f), 4);
  EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1.f, 3.f, 0.f, 7), 6);
  EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1.f, 3.f, 1.f), 1);
  // 0.5 * n first reaches 123456.7 at n = 246914.
  EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(0.5f, 0.5f, 123456.7f), 246913);
  EXPECT_EQ(MathfArithmeticProgression::CalculateRate(3, 1.f, 9.f), 2.f);
}

// No count can satisfy these: a mean of 0 or below never grows towards 5, a NaN compares false
// with everything, and infinity is out of reach. They must throw, or a search by counting would
// not end.
TEST(MathfArithmeticProgression, ASumNoCountReachesIsRefused) {
  const float cases[][3] = {{1.f, -1.f, 5.f}, {-1.f, -2.f, 5.f}, {NAN, 1.f, 5.f}, {1.f, 1.f, INFINITY}};
  for (const auto& c : cases) {
    EXPECT_THROW((void)MathfArithmeticProgression::ApproximateNFromSum(c[0], c[1], c[2]), eng::ArgumentError)
        << c[0] << " " << c[1] << " " << c[2];
  }
}
