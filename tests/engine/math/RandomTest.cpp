/*
 * Tests the seeded random generator: the bounds of its ranges, repeatable sequences, queued values
 * and seeding from the clock. Scripted numbers are used up in call order before the generator is
 * drawn on, and each is checked against the range the call allows. Time-based seeds depend on the
 * PlatformServices that are current, so those tests set a manual clock inside a Scope first.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/platform/PlatformServices.h"

namespace {

using namespace eng;

TEST(Random, IntegerRangeRules) {
  Random r(42);
  struct Case {
    int min, max, lo, hi;  // results expected in [lo, hi]
  };
  // The first argument can be returned and the second cannot, even when reversed: (5, 2) gives 3
  // to 5. Equal bounds return that value.
  const Case cases[] = {{0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 2, 3, 5}, {7, 7, 7, 7}, {-1, -4, -3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    // The widest row has four values, so 400 draws practically cannot miss one, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 400; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1));  // every allowed value shows up
  }
  // The full int span does not overflow.
  for (int i = 0; i < 50; ++i) (void)r.Range(INT32_MIN, INT32_MAX);
}

TEST(Random, FloatRangeIncludesBothEndsAndValueIsInUnit) {
  Random r(7);
  for (int i = 0; i < 2000; ++i) {
    const float f = r.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    const float rev = r.Range(3.f, 1.f);
    ASSERT_GE(rev, 1.f);
    ASSERT_LE(rev, 3.f);
    const float u = r.value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
    const Vector2 p = r.insideUnitCircle();
    // The small excess over 1 allows for rounding in the squares.
    ASSERT_LE(p.sqrMagnitude(), 1.0001f);
  }
  EXPECT_EQ(r.Range(4.f, 4.f), 4.f);
}

TEST(Random, SeedsAreDeterministic) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 20; ++i) {
    const int va = a.Range(0, 1000000);
    EXPECT_EQ(va, b.Range(0, 1000000));
    // Two seeds may agree on a single draw, so a difference anywhere in the 20 is enough.
    differs |= va != c.Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
  a.InitState(5);
  // The state is a snapshot: putting it back replays the same next value.
  const auto s = a.state();
  const float first = a.value();
  a.SetState(s);
  EXPECT_EQ(a.value(), first);
}

TEST(Random, ScriptedValuesComeFirstAndAreChecked) {
  Random r(1);
  // One number goes to each call below, except that insideUnitCircle takes two, 0.6 and -0.8.
  r.Script({2, 0.25, 4.5, 0.6, -0.8, 4});
  EXPECT_EQ(r.Range(0, 3), 2);
  EXPECT_EQ(r.value(), 0.25f);
  EXPECT_EQ(r.Range(4.5f, 9.f), 4.5f);
  const Vector2 p = r.insideUnitCircle();
  EXPECT_TRUE(p.ExactlyEquals({0.6f, -0.8f}));
  EXPECT_EQ(r.Range(5, 2), 4);  // reversed range allows (2, 5]
  EXPECT_EQ(r.scriptedCount(), 0u);
  const float next = r.value();  // back to the generator
  EXPECT_GE(next, 0.f);

  const struct {
    double scripted;
    int min, max;
  } bad[] = {{3, 0, 3}, {1.5, 0, 3}, {2, 5, 2}, {5, 6, 6}};
  // In order: 3 is the excluded upper end, 1.5 is not whole, 2 is the excluded end of the reversed
  // range, and 5 differs from the only value (6, 6) allows.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.scripted);
    r.Script({b.scripted});
    EXPECT_THROW((void)r.Range(b.min, b.max), InvalidOperation);
  }
  r.Script({1.5});
  EXPECT_THROW((void)r.value(), InvalidOperation);
  r.Script({0.5});
  // A point needs two numbers, and this script holds one.
  EXPECT_THROW((void)r.insideUnitCircle(), InvalidOperation);
}

TEST(Random, SharedIsResettable) {
  Random::ResetShared(99);
  const int a = Random::Shared().Range(0, 1 << 30);
  Random::Shared().Script({1});
  Random::ResetShared(99);
  // Resetting drops the queued value as well as restoring the seed; otherwise the next draw would
  // take the 1.
  EXPECT_EQ(Random::Shared().scriptedCount(), 0u);
  EXPECT_EQ(Random::Shared().Range(0, 1 << 30), a);
}

}  // namespace

namespace {

// Eight draws serve as a fingerprint of the seed. The generator is taken by value, so a caller's
// own copy does not advance.
std::vector<int> Draws(eng::Random r) {
  std::vector<int> out;
  for (int i = 0; i < 8; ++i) out.push_back(r.Range(0, 1000));
  return out;
}

TEST(Random, TimeSeededGeneratorsFollowTheEngineClockUnlessATestPinsThem) {
  eng::PlatformServices platform;
  eng::PlatformServices::Scope current(platform);
  // Nanoseconds are cut down to whole milliseconds, not rounded: 5000.999999 ms still seeds with
  // 5000, and one nanosecond more gives 5001.
  platform.clock().UseManual(5'000'999'999);  // 5000 ms
  EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(5000)));
  platform.clock().AdvanceNanoseconds(1);
  EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(5001)));

  eng::Random::PinTimeSeed(77);
  platform.clock().Advance(3.0);
  // While pinned, repeated calls start the same sequence, whatever the clock says.
  EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(77)));
  EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(77)));
  {
    eng::PlatformServices other;  // another world's services know nothing of the pin
    eng::PlatformServices::Scope inner(other);
    // 2'000'000 ns is 2 ms, hence seed 2. The pin belongs to the outer services, which are current
    // again after this block.
    other.clock().UseManual(2'000'000);
    EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(2)));
  }
  eng::Random::UnpinTimeSeed();
  // The clock kept running under the pin: 5001 ms plus the 3 s advance is 8001.
  EXPECT_EQ(Draws(eng::Random::TimeSeeded()), Draws(eng::Random(8001)));
}

}  // namespace
