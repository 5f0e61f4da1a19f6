/*
 * Checks the timed routines by stepping a test world through frames of known length and comparing
 * the recorded progress values, frame numbers and call times. A routine runs up to its first wait
 * inside StartRoutine, so the frame time in force at that moment already counts; the fixture
 * therefore runs one frame before a test starts anything. Later frames resume the routines, and
 * the tests then read what the callbacks stored. Scaled routines stand still at time scale zero
 * while unscaled ones go on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/EnumeratorExtension.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"

using vexa::EnumeratorExtension;

namespace {

class Host final : public eng::Behaviour {};

class SteppedRoutineTest : public ::testing::Test {
 protected:
  // A power of two, so sums such as 0.25 + 0.25 are exact; the tests can compare floats for
  // equality and land exactly on a delay.
  static constexpr float kQuarter = 0.25f;

  SteppedRoutineTest() {
    host = world.Spawn("Host").Add<Host>();
    world.Frame(kQuarter);  // so the start call sees a frame time of 0.25 s
  }

  // Records each progress value.
  EnumeratorExtension::ProgressAction RecordProgress() {
    return [this](float p) { progress.push_back(p); };
  }
  // Records the frame of each call.
  EnumeratorExtension::Action RecordFrame() {
    return [this] { frames.push_back(eng::Time::frameCount()); };
  }

  // Declared before host, so the world is built first and destroyed after it.
  eng::testing::TestWorld world;
  eng::Ref<Host> host;
  std::vector<float> progress;
  std::vector<int> frames;
};

}  // namespace

TEST_F(SteppedRoutineTest, PeriodicPassesExactlyZeroFirstAndExactlyOneLast) {
  bool ended = false;
  auto handle = host->StartRoutine(EnumeratorExtension::PeriodicActionWithCallbackScaledEnumerator(
      1.f, RecordProgress(), [&] { ended = true; }));
  EXPECT_EQ(progress, (std::vector<float>{0.f}));  // inside the start call
  world.Frames(5, kQuarter);
  EXPECT_EQ(progress, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));
  EXPECT_TRUE(ended);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SteppedRoutineTest, TimeScaleZeroHoldsScaledRoutinesButNotUnscaledOnes) {
  world->SetTimeScale(0.f);
  // One frame at scale zero, so the start calls below see a scaled frame time of 0 instead of the
  // fixture's 0.25 s.
  world.Frame(kQuarter);
  std::vector<float> unscaled;
  host->StartRoutine(EnumeratorExtension::PeriodicActionScaledEnumerator(0.5f, RecordProgress()));
  host->StartRoutine(
      EnumeratorExtension::PeriodicActionUnscaledEnumerator(0.5f, [&](float p) { unscaled.push_back(p); }));
  host->StartRoutine(EnumeratorExtension::DelayedActionScaledEnumerator(0.5f, RecordFrame()));
  world.Frames(6, kQuarter);
  // One 0 comes from the start call and one from each of the six frames: a held routine still
  // calls back. The unscaled one gains 0.25 / 0.5 = 0.5 per frame and is done after two.
  EXPECT_EQ(progress, std::vector<float>(7, 0.f));
  EXPECT_EQ(unscaled, (std::vector<float>{0.f, 0.5f, 1.f}));
  EXPECT_TRUE(frames.empty());
}

TEST_F(SteppedRoutineTest, DelayedCallsOnceTheGatheredTimeReachesTheDelay) {
  const int start = eng::Time::frameCount();
  host->StartRoutine(EnumeratorExtension::DelayedActionUnscaledEnumerator(0.f, RecordFrame()));
  EXPECT_EQ(frames, (std::vector<int>{start}));  // before the start call returned
  host->StartRoutine(EnumeratorExtension::DelayedActionScaledEnumerator(0.5f, RecordFrame()));
  // The 0.5 s delay is served in the second frame; the third shows that the action is not called
  // again.
  world.Frames(3, kQuarter);
  // 0.25 at the start, 0.5 gathered at the first frame's check: it fires there.
  EXPECT_EQ(frames, (std::vector<int>{start, start + 2}));
}

TEST_F(SteppedRoutineTest, RepeatCallsOnlyWhenTheDelayIsExceededAndKeepsGoing) {
  const int start = eng::Time::frameCount();
  // 0.5 s at 0.25 s steps lands exactly on the delay: the call comes one step later, and the
  // routine goes on instead of ending there.
  auto handle = host->StartRoutine(EnumeratorExtension::RepeatScaledEnumerator(0.5f, RecordFrame()));
  world.Frames(8, kQuarter);
  // The gathered time is 0.25 at the start, 0.5 after one frame and 0.75 after two, the first
  // value above 0.5. It then restarts from zero, so calls are three frames apart; carrying the
  // extra 0.25 s over would move the second call to start + 4.
  EXPECT_EQ(frames, (std::vector<int>{start + 2, start + 5, start + 8}));
  EXPECT_TRUE(handle.IsRunning());
}

TEST_F(SteppedRoutineTest, RepeatUnscaledRunsAtTimeScaleZero) {
  world->SetTimeScale(0.f);
  host->StartRoutine(EnumeratorExtension::RepeatUnscaledEnumerator(0.3f, RecordFrame()));
  // Even when the start call counts the fixture's frame of 0.25 s, that stays below 0.3 s, and
  // scaled time adds nothing afterwards.
  host->StartRoutine(
      EnumeratorExtension::RepeatScaledEnumerator(0.3f, [] { FAIL() << "scaled time stands"; }));
  world.Frames(4, kQuarter);
  // With 0.25 s from the start call, frame 1 reaches 0.5 s and calls; the count restarts, frame 3
  // calls again, and frame 4 leaves 0.25 s.
  EXPECT_EQ(frames.size(), 2u);
}

// These delays must end the routine inside the start call, or a repeat would call without pause or
// wait forever on a comparison with NaN. The repeating kinds end without a call, the periodic one
// passes 1 with no 0 before it, and the delayed one still acts once.
TEST_F(SteppedRoutineTest, NonPositiveOrNanDelaysEndAtTheFirstCheck) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float delay : {0.f, -1.f, nan}) {
    SCOPED_TRACE(delay);
    progress.clear();
    frames.clear();
    EXPECT_FALSE(
        host->StartRoutine(EnumeratorExtension::RepeatScaledEnumerator(delay, RecordFrame())).IsRunning());
    EXPECT_FALSE(host->StartRoutine(EnumeratorExtension::PeriodicAcceleratingEnumerator(delay, 0.1f, 0.1f,
                                                                                        RecordFrame()))
                     .IsRunning());
    EXPECT_FALSE(
        host->StartRoutine(EnumeratorExtension::PeriodicActionScaledEnumerator(delay, RecordProgress()))
            .IsRunning());
    EXPECT_FALSE(host->StartRoutine(EnumeratorExtension::DelayedActionScaledEnumerator(delay, RecordFrame()))
                     .IsRunning());
    EXPECT_EQ(progress, (std::vector<float>{1.f}));
    EXPECT_EQ(frames.size(), 1u);  // the delayed action only
  }
}

TEST_F(SteppedRoutineTest, AcceleratingIntervalsShrinkByTheStepDownToTheEnd) {
  constexpr float step = 1.f / 64.f;
  // Makes 1/64 s the frame time that the start call counts, the same as in the frames that follow.
  world.Frame(step);
  std::vector<float> calls;
  host->StartRoutine(EnumeratorExtension::PeriodicAcceleratingEnumerator(
      1.f, 0.2f, 0.1f, [&] { calls.push_back(eng::Time::time()); }));
  const float started = eng::Time::time();
  // Seven seconds cover the nominal intervals, which add up to 5.8 s, plus up to one step of
  // overshoot for each of the eleven.
  world.Frames(64 * 7, step);
  const std::vector<float> nominal{1.f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f, 0.2f};
  ASSERT_GE(calls.size(), nominal.size());
  float previous = started - step;  // the start call counted one step already
  for (size_t i = 0; i < nominal.size(); ++i) {
    SCOPED_TRACE(i);
    const float interval = calls[i] - previous;
    // The call comes at the first step whose gathered time exceeds the interval.
    EXPECT_GT(interval, nominal[i] - 1e-4f);
    EXPECT_LE(interval, nominal[i] + step + 1e-4f);
    previous = calls[i];
  }
}

namespace {
// The coroutine keeps references, so both arguments must outlive the task. The flag is set only
// once the awaited routine has ended.
eng::Task<> AwaitFade(std::vector<float>& progress, bool& done) {
  co_await EnumeratorExtension::PeriodicActionScaledEnumerator(0.5f, [&](float p) { progress.push_back(p); });
  done = true;
}
}  // namespace

TEST_F(SteppedRoutineTest, PeriodicCanBeAwaitedAsATask) {
  bool done = false;
  eng::Task<> task = AwaitFade(progress, done);
  // The task runs at once up to its first wait, so the 0 is there before any frame.
  EXPECT_EQ(progress, (std::vector<float>{0.f}));
  world.Frames(3, kQuarter);
  EXPECT_EQ(progress, (std::vector<float>{0.f, 0.5f, 1.f}));
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}
