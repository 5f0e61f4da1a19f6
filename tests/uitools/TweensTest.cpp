// The pooled value chasers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "uitools/FloatTween.h"
#include "uitools/IntTween.h"

namespace vexa::test {
namespace {

// What a tween reported, in order: a repaint (shown, target), or the finish.
template <class Amount>
struct Calls {
  struct Call {
    bool finish = false;
    Amount shown{};
    Amount target{};
  };
  std::vector<Call> calls;

  template <class Tween>
  void Watch(Tween& tween) {
    // The callbacks keep this recorder's address, so it must neither move nor be destroyed while
    // the tween can still report.
    tween.OnRepaint = [this](Amount shown, Amount target) { calls.push_back({false, shown, target}); };
    tween.OnFinish = [this] { calls.push_back({true, {}, {}}); };
  }
  [[nodiscard]] size_t Finishes() const {
    size_t n = 0;
    for (const Call& c : calls) n += c.finish ? 1 : 0;
    return n;
  }
};

// One frame runs up front because the first step, taken inside SetAmount, uses the delta of the
// last frame.
struct TweenWorld : eng::testing::TestWorld {
  TweenWorld() { Frame(); }
};

// A float and an int tween from their pools, watched; both go back at the end.
struct BothTweens : TweenWorld {
  BothTweens() {
    fc.Watch(*f);
    ic.Watch(*i);
  }
  // The body runs before the members are destroyed, so the tweens are released while the recorders
  // their callbacks point to still exist. A test may have released f already, in which case
  // Release is given a null pointer.
  ~BothTweens() {
    FloatTween::Release(f);
    IntTween::Release(i);
  }
  std::shared_ptr<FloatTween> f = FloatTween::Get();
  std::shared_ptr<IntTween> i = IntTween::Get();
  Calls<float> fc;
  Calls<int32_t> ic;
};

TEST(Tweens, TheSameAmountRepaintsOnce) {
  BothTweens world;
  // The names refer to the world's own members, so releasing f below also empties world.f.
  auto [f, i, fc, ic] = std::tie(world.f, world.i, world.fc, world.ic);
  f->SetAmount(0.f);
  i->SetAmount(0);
  world.Frames(3);
  // A new tween already stands at 0, so there is no gap to chase: one repaint comes, without a
  // finish, and later frames add nothing.
  ASSERT_EQ(fc.calls.size(), 1u);
  EXPECT_FALSE(fc.calls[0].finish);
  EXPECT_EQ(fc.calls[0].target, 0.f);
  ASSERT_EQ(ic.calls.size(), 1u);
  EXPECT_FALSE(f->IsRunning());
  EXPECT_FALSE(i->IsRunning());
  FloatTween::Release(f);
  EXPECT_FALSE(f);
}

TEST(Tweens, AnIntChaseEndsBelowOneWithARepaintAtTheTarget) {
  TweenWorld world;
  auto tween = IntTween::Get();
  Calls<int32_t> calls;
  calls.Watch(*tween);
  tween->SetAmount(100);
  // The first step happens inside the call, already toward the new target.
  ASSERT_EQ(calls.calls.size(), 1u);
  // The shown value is the target minus the gap left. After the first step the gap of 100 counts
  // as 94, which shows 6.
  EXPECT_EQ(calls.calls[0].shown, 100 - 94);
  EXPECT_EQ(calls.calls[0].target, 100);
  EXPECT_TRUE(world.RunUntil([&] { return calls.Finishes() > 0; }, 200));
  const size_t n = calls.calls.size();
  ASSERT_GE(n, 3u);
  EXPECT_TRUE(calls.calls[n - 1].finish);
  EXPECT_EQ(calls.calls[n - 2].shown, 100);
  EXPECT_EQ(calls.calls[n - 2].target, 100);
  EXPECT_LT(calls.calls[n - 3].shown, 100);  // the last gap above 1 is shown rounded up
  // The bound k + 1 < n leaves out the last entry: it is the finish, whose shown value is just the
  // default 0 and would break the rising order.
  for (size_t k = 1; k + 1 < n; ++k) EXPECT_GE(calls.calls[k].shown, calls.calls[k - 1].shown);
  EXPECT_EQ(tween->diff(), 0);
  EXPECT_FALSE(tween->IsRunning());
  world.Frames(3);
  EXPECT_EQ(calls.calls.size(), n);
  IntTween::Release(tween);
}

TEST(Tweens, StopIsSilentForFloatsAndFinishesInts) {
  BothTweens world;
  auto [f, i, fc, ic] = std::tie(world.f, world.i, world.fc, world.ic);
  f->SetAmount(10.f);
  i->SetAmount(10);
  world.Frame();
  // Clearing here leaves only what Stop itself reports. The float tween drops its gap without a
  // call; the int tween repaints at its target of 10 and then finishes.
  fc.calls.clear();
  ic.calls.clear();
  f->Stop();
  i->Stop();
  EXPECT_EQ(f->diff(), 0.f);
  EXPECT_TRUE(fc.calls.empty());
  ASSERT_EQ(ic.calls.size(), 2u);
  EXPECT_EQ(ic.calls[0].shown, 10);
  EXPECT_TRUE(ic.calls[1].finish);
  world.Frames(3);
  EXPECT_TRUE(fc.calls.empty());
  EXPECT_EQ(ic.calls.size(), 2u);
}

// Changing the gap or restarting in the same frame must not leave two chases running on one tween,
// which would show as two repaints per frame.
TEST(Tweens, OneChaseAtATime) {
  struct Case {
    const char* name;
    bool stopFirst;  // Stop() before the new amount, in the same frame
  };
  for (const Case c : {Case{"diff while running", false}, Case{"stop then a new amount", true}}) {
    SCOPED_TRACE(c.name);
    TweenWorld world;
    auto tween = FloatTween::Get();
    Calls<float> calls;
    calls.Watch(*tween);
    tween->SetAmount(10.f);
    world.Frame();
    if (c.stopFirst) {
      tween->Stop();
      EXPECT_FALSE(tween->IsRunning());
      tween->SetAmount(20.f);  // a fresh chase from the stopped value: gap 10
    } else {
      tween->SetDiff(50.f);  // only the gap changes
    }
    EXPECT_TRUE(tween->IsRunning());
    for (int frame = 0; frame < 5; ++frame) {
      calls.calls.clear();
      world.Frame();
      EXPECT_EQ(calls.calls.size(), 1u) << frame;  // one repaint per frame: one chase
    }
    // A second chase would also shrink the gap faster. After five frames a gap of 10 must still
    // exceed 5, and one of 50 must exceed 30.
    EXPECT_GT(tween->diff(), c.stopFirst ? 5.f : 30.f);
    tween->Stop();
    FloatTween::Release(tween);
  }
}

TEST(Tweens, FrozenAtTimeScaleZeroAndStoppedByEnabled) {
  TweenWorld world;
  world->SetTimeScale(0.f);
  auto tween = FloatTween::Get();
  Calls<float> calls;
  calls.Watch(*tween);
  tween->SetAmount(4.f);  // the first step still takes the last frame's delta
  const float gap = tween->diff();
  world.Frames(5);
  // One repaint comes from SetAmount and five from the frames: at time scale 0 the chase goes on
  // repainting, but its gap stands still.
  ASSERT_EQ(calls.calls.size(), 6u);
  for (const auto& call : calls.calls) EXPECT_EQ(call.shown, 4.f - gap);
  EXPECT_EQ(tween->diff(), gap);
  world->SetTimeScale(1.f);
  bool enabled = false;
  tween->Enabled = [&] { return enabled; };
  calls.calls.clear();
  world.Frames(3);
  EXPECT_TRUE(calls.calls.empty());  // silent, gap kept
  EXPECT_EQ(tween->diff(), gap);
  FloatTween::Release(tween);
}

TEST(Tweens, AReleasedTweenReusedInTheSameFrameKeepsItsChase) {
  TweenWorld world;
  auto first = FloatTween::Get();
  Calls<float> old;
  old.Watch(*first);
  first->SetAmount(10.f);
  FloatTween* raw = first.get();
  FloatTween::Release(first);
  auto again = FloatTween::Get();
  // The pool hands the same object straight back, so the old chase and the new one concern one
  // tween.
  ASSERT_EQ(again.get(), raw);
  EXPECT_EQ(again->amount(), 0.f);
  EXPECT_EQ(again->Speed, 3.f);
  Calls<float> fresh;
  fresh.Watch(*again);
  again->SetAmount(5.f);
  // The old recorder already holds the first chase's repaint; once cleared, any entry would mean
  // the old callbacks survived the release.
  old.calls.clear();
  world.Frame();
  EXPECT_TRUE(old.calls.empty());
  ASSERT_EQ(fresh.calls.size(), 1u);
  EXPECT_EQ(fresh.calls[0].target, 5.f);
  EXPECT_TRUE(world.RunUntil([&] { return fresh.Finishes() == 1; }, 500));
  FloatTween::Release(again);
}

// The tween is made outside the pool and its one local pointer ends with the block, so the finish
// can arrive only if the running chase shares ownership.
TEST(Tweens, AChaseKeepsItsTweenAlive) {
  TweenWorld world;
  int repaints = 0;
  bool finished = false;
  {
    auto tween = std::make_shared<FloatTween>();
    tween->OnRepaint = [&](float, float) { ++repaints; };
    tween->OnFinish = [&] { finished = true; };
    tween->SetAmount(1.f);
  }
  EXPECT_TRUE(world.RunUntil([&] { return finished; }, 500));
  EXPECT_GT(repaints, 10);
}

// Shrinking an infinite gap leaves it infinite, and NaN stays NaN, so stepping could not close
// either gap. The chase therefore repaints once and finishes inside SetAmount, with the gap set to
// 0.
TEST(Tweens, ANonFiniteTargetEndsTheChaseAtOnce) {
  for (float target : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    TweenWorld world;
    auto tween = FloatTween::Get();
    Calls<float> calls;
    calls.Watch(*tween);
    tween->SetAmount(target);
    ASSERT_EQ(calls.calls.size(), 2u) << target;
    EXPECT_FALSE(calls.calls[0].finish);
    EXPECT_TRUE(calls.calls[1].finish);
    EXPECT_EQ(tween->diff(), 0.f);
    EXPECT_FALSE(tween->IsRunning());
    world.Frames(2);
    EXPECT_EQ(calls.calls.size(), 2u);
    FloatTween::Release(tween);
  }
}

}  // namespace
}  // namespace vexa::test
