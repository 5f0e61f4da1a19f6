/*
 * Pins down the exact numeric behaviour of the Mathf functions: rounding, clamping, interpolation,
 * angle wrapping, approximate comparison and damped motion. Most checks use exact float equality,
 * so a change in the last bit or in the handling of NaN and signed zero shows up. Small tables of
 * inputs and expected outputs drive the rounding and wrapping cases, with SCOPED_TRACE naming the
 * failing input. The SmoothDamp test is the one that carries state, feeding position and velocity
 * from each call into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace {

using namespace eng;

TEST(Mathf, RoundIsHalfToEven) {
  struct Case {
    float in;
    float out;
  };
  // 0.49999997f is the largest float below one half; adding 0.5 and flooring would wrongly give 1.
  // 2.5000002f lies just past the tie, so it goes to 3 while 2.5f goes to 2.
  const Case cases[] = {{0.5f, 0.f},   {1.5f, 2.f},   {2.5f, 2.f},        {3.5f, 4.f},      {-0.5f, -0.f},
                        {-1.5f, -2.f}, {-2.5f, -2.f}, {0.49999997f, 0.f}, {2.5000002f, 3.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::Round(c.in), c.out);
    // -0.f and 0.f compare equal, so only the sign bit shows that -0.5f rounds to minus zero.
    EXPECT_EQ(std::signbit(Mathf::Round(c.in)), std::signbit(c.out));
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out));
  }
}

TEST(Mathf, IntConversionsOfNaNAndHugeValuesGiveTheSmallestInt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 3e9f is above 2147483647, the largest int32, yet positive overflow also gives the smallest
  // int; nothing saturates upwards.
  for (float v : {nan, 3e9f, -3e9f, Mathf::Infinity}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Mathf::RoundToInt(v), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::FloorToInt(v), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::CeilToInt(v), std::numeric_limits<int32_t>::min());
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, ClampsKeepNaNAndOrderTests) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN fails both bound comparisons and so comes out unchanged.
  EXPECT_TRUE(std::isnan(Mathf::Clamp01(nan)));
  EXPECT_EQ(Mathf::Clamp01(-2.f), 0.f);
  EXPECT_EQ(Mathf::Clamp01(7.f), 1.f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  // Lower bound wins when min > max, as the original tests it first.
  EXPECT_EQ(Mathf::Clamp(5.f, 10.f, 0.f), 10.f);
  // The int overload keeps the same order: 5 < 10 settles it before the upper bound 0 matters.
  EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
}

TEST(Mathf, SignOfZeroIsOne) {
  EXPECT_EQ(Mathf::Sign(0.f), 1.f);
  EXPECT_EQ(Mathf::Sign(-0.f), 1.f);
  EXPECT_EQ(Mathf::Sign(-3.f), -1.f);
  // NaN is not >= 0, so it falls to the negative branch.
  EXPECT_EQ(Mathf::Sign(std::numeric_limits<float>::quiet_NaN()), -1.f);
}

TEST(Mathf, Constants) {
  EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
  EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_EQ(Mathf::Epsilon, 1.401298E-45f);
}

TEST(Mathf, InterpolationFamily) {
  EXPECT_EQ(Mathf::Lerp(0.f, 10.f, 1.5f), 10.f);
  EXPECT_EQ(Mathf::Lerp(0.f, 10.f, -1.f), 0.f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.f, 10.f, 1.5f), 15.f);
  EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 3.f), 0.5f);
  // Equal ends would divide by zero; the result is 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(2.f, 2.f, 3.f), 0.f);
  EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 9.f), 1.f);
  EXPECT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_EQ(Mathf::MoveTowards(9.f, 10.f, 3.f), 10.f);
  EXPECT_EQ(Mathf::MoveTowards(0.f, -10.f, 3.f), -3.f);
  EXPECT_EQ(Mathf::SmoothStep(0.f, 1.f, 0.5f), 0.5f);
}

TEST(Mathf, RepeatPingPongAndAngles) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps downwards, so -0.25 with length 1 gives 0.75. PingPong wraps over twice the
  // length and folds back: -0.25 becomes 1.75, then 1 - |1.75 - 1| = 0.25.
  const Case cases[] = {{0.f, 1.f, 0.f, 0.f}, {0.25f, 1.f, 0.25f, 0.25f},  {1.5f, 1.f, 0.5f, 0.5f},
                        {2.f, 1.f, 0.f, 0.f}, {-0.25f, 1.f, 0.75f, 0.25f}, {3.25f, 2.f, 1.25f, 0.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
  }
  // The difference is 340, and being over 180 it turns into 340 - 360 = -20. Exactly 180 stays
  // positive.
  EXPECT_EQ(Mathf::DeltaAngle(10.f, 350.f), -20.f);
  EXPECT_EQ(Mathf::DeltaAngle(350.f, 10.f), 20.f);
  EXPECT_EQ(Mathf::DeltaAngle(0.f, 180.f), 180.f);
  EXPECT_EQ(Mathf::DeltaAngle(0.f, 540.f), 180.f);
  // Half of the 20 degree step is added to 350, and the sum is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f);
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
  // The tolerance shrinks with the operands; a fixed 1e-6 would accept this pair.
  EXPECT_FALSE(Mathf::Approximately(0.f, 1e-30f));
}

TEST(Mathf, LibraryFunctionsRoundFromDouble) {
  const float x = 0.7f;
  // Calling the float overload of std::sin could differ in the last bit, and the comparison is
  // exact.
  EXPECT_EQ(Mathf::Sin(x), static_cast<float>(std::sin(static_cast<double>(x))));
  EXPECT_EQ(Mathf::Atan2(1.f, -1.f), static_cast<float>(std::atan2(1.0, -1.0)));
  EXPECT_EQ(Mathf::Pow(2.f, 10.f), 1024.f);
  EXPECT_EQ(Mathf::Sqrt(2.f), static_cast<float>(std::sqrt(2.0)));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershootAndSurvivesAStoppedClock) {
  float v = 0.f;
  float x = 0.f;
  float previous = 0.f;
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10.f, v, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_GE(x, previous);
    ASSERT_LE(x, 10.f);
    previous = x;
  }
  EXPECT_NEAR(x, 10.f, 1e-3f);
  // maxSpeed limits the step.
  float v2 = 0.f;
  const float y = Mathf::SmoothDamp(0.f, 100.f, v2, 1.f, 1.f, 0.1f);
  // At 1 unit per second, 0.1 s allows roughly 0.1, although the target is 100 away.
  EXPECT_LT(y, 0.2f);
  // At the target with a stopped clock (paused game) the velocity must stay a number.
  float v3 = 0.f;
  const float z = Mathf::SmoothDamp(5.f, 5.f, v3, 0.3f, Mathf::Infinity, 0.f);
  EXPECT_EQ(z, 5.f);
  EXPECT_FALSE(std::isnan(v3));
  // The velocity from the paused step is used again here; a NaN would spread to the position and
  // make this comparison false.
  EXPECT_EQ(Mathf::SmoothDamp(z, 7.f, v3, 0.3f, Mathf::Infinity, 0.02f) > 5.f, true);
}

}  // namespace
