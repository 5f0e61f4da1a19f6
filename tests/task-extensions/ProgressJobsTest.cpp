/*
 * Drives progress jobs with hand-fed frames and compares the full sequence of reported
 * percentages. A job reports once inside the start call, using the current frame's time, then on
 * later frames, and finishes with an exact 1 or 0, or with the end callback if one was given.
 * Cancelling through the token stops the reports and skips that finish, yet the task still
 * completes successfully.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/CancellationTokenSource.h"
#include "engine/testing/TestWorld.h"
#include "task-extensions/ProgressJobs.h"

using vexa::ProgressJobs;

namespace {

class ProgressJobsTest : public ::testing::Test {
 protected:
  static constexpr float kQuarter = 0.25f;

  // Without this frame the first report would have no known time step; with it, a 1 s job starts
  // at 0.25.
  ProgressJobsTest() { world.Frame(kQuarter); }  // the start call sees this frame's time

  ProgressJobs::PercentageCallbackDelegate Record() {
    // Captures the fixture, so jobs running side by side interleave in one list, in the order they
    // were started.
    return [this](float p) { reports.push_back(p); };
  }

  eng::testing::TestWorld world;
  eng::CancellationTokenSource source;
  std::vector<float> reports;
};

void ExpectReports(const std::vector<float>& got, const std::vector<float>& expected) {
  // A fatal assertion leaves just this helper, which is enough to keep the loop from reading past
  // the shorter list.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6f) << "report " << i;
}

}  // namespace

TEST_F(ProgressJobsTest, ForwardJobFromAStartPercentageReportsUnclampedThenExactlyOne) {
  world.Frame(1.f / 16.f);
  auto job = ProgressJobs::ScaledJob(0.5f, Record(), source.Token(), 0.4f);
  // 0.2 s along, plus this frame's 1/16 s, already inside the start call.
  ExpectReports(reports, {0.525f});
  // Each 1/16 s frame adds 0.0625 / 0.5 = 0.125. The step past the end is passed on as 1.025, and
  // the exact 1 follows as a report of its own.
  world.Frames(5, 1.f / 16.f);
  ExpectReports(reports, {0.525f, 0.65f, 0.775f, 0.9f, 1.025f, 1.f});
  EXPECT_TRUE(job.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, EndCallbackFormsCallOnlyTheEndCallback) {
  int ended = 0;
  auto forward = ProgressJobs::UnscaledJob(
      0.5f, Record(), [&] { ++ended; }, source.Token());
  auto backward = ProgressJobs::ScaledBackwardJob(
      0.5f, Record(), [&] { ++ended; }, source.Token());
  world.Frames(3, kQuarter);
  // Both jobs stand at 0.5 after their start calls, then reach 1 and 0. No second 1 or 0 follows,
  // because the end callback takes the place of the final report.
  ExpectReports(reports, {0.5f, 0.5f, 1.f, 0.f});
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(forward.IsCompletedSuccessfully());
  EXPECT_TRUE(backward.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, ReversingFromTheLastReportGoesOnWithoutAJump) {
  auto forward = ProgressJobs::ScaledJob(1.f, Record(), source.Token());
  world.Frame(kQuarter);
  ExpectReports(reports, {0.25f, 0.5f});
  source.Cancel();
  // The first source is already cancelled, so the backward job needs its own token to run at all.
  eng::CancellationTokenSource back;
  // Starting from the last report, 0.5, the start call takes off this frame's 0.25, so the list
  // goes on with 0.25. Of the two zeros at the end, one is the last step and one the final report.
  auto backward = ProgressJobs::ScaledBackwardJob(1.f, Record(), back.Token(), reports.back());
  world.Frames(3, kQuarter);
  ExpectReports(reports, {0.25f, 0.5f, 0.25f, 0.f, 0.f});
  EXPECT_TRUE(forward.IsCompletedSuccessfully());
  EXPECT_TRUE(backward.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, CancelledJobCompletesNormallyWithoutAnEndCall) {
  int ended = 0;
  auto job = ProgressJobs::UnscaledJob(
      1.f, Record(), [&] { ++ended; }, source.Token());
  source.Cancel();
  // Six quarter frames would be more than enough to finish the 1 s job, so the single report and
  // the untouched counter come from the cancel.
  world.Frames(6, kQuarter);
  ExpectReports(reports, {0.25f});
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(job.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, TimeScaleZeroHoldsScaledJobsButNotUnscaledOnes) {
  world->SetTimeScale(0.f);
  // Needed before the start call: the frame from the constructor still carries 0.25 s of scaled
  // time, which would move the job off 0.5.
  world.Frame(kQuarter);
  auto scaled = ProgressJobs::ScaledBackwardJob(0.5f, Record(), source.Token(), 0.5f);
  std::vector<float> unscaledReports;
  auto unscaled = ProgressJobs::UnscaledBackwardJob(
      0.5f, [&](float p) { unscaledReports.push_back(p); }, source.Token());
  world.Frames(4, kQuarter);
  // One report from the start call and one for each of the four frames, none of them moving. A
  // held job keeps calling back.
  ExpectReports(reports, std::vector<float>(5, 0.5f));
  ExpectReports(unscaledReports, {0.5f, 0.f, 0.f});
  EXPECT_FALSE(scaled.IsCompleted());
  EXPECT_TRUE(unscaled.IsCompletedSuccessfully());
  source.Cancel();
  world.Frame(kQuarter);
  EXPECT_TRUE(scaled.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, JobAlreadyAtItsEndGoesStraightToTheEndCall) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    bool backward;
    float duration;
    float startPercentage;
  };
  // Covers durations that cannot be divided by sensibly. Zero, negative and NaN all have to end at
  // once, since a job waiting for progress from them might not finish.
  const Case cases[] = {
      {"backward from 0", true, 1.f, 0.f}, {"forward from 1", false, 1.f, 1.f},
      {"zero duration", false, 0.f, 0.f},  {"negative duration", true, -1.f, -1.f},
      {"NaN duration", false, nan, 0.f},   {"NaN duration backward", true, nan, 1.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    auto job = c.backward
                   ? ProgressJobs::ScaledBackwardJob(c.duration, Record(), source.Token(), c.startPercentage)
                   : ProgressJobs::ScaledJob(c.duration, Record(), source.Token(), c.startPercentage);
    // Compared exactly and before a further frame is run: the end value is passed as such, not
    // computed, and inside the start call.
    EXPECT_EQ(reports, std::vector<float>{c.backward ? 0.f : 1.f});
    EXPECT_TRUE(job.IsCompletedSuccessfully());
  }
}

namespace {
// A test body is no coroutine, so the awaiting is done here. The string is held by reference and
// must outlive the task.
eng::Task<> AwaitJob(eng::Task<> job, std::string& caught) {
  try {
    co_await job;
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
}
}  // namespace

TEST_F(ProgressJobsTest, CallbackFailureReachesTheAwaiter) {
  int calls = 0;
  auto job = ProgressJobs::ScaledJob(
      1.f,
      [&](float) {
        // The first call happens inside the start call and the second on the next frame, so the
        // exception arises while the job is already being awaited. The count staying at 2 shows
        // that no later frame calls back.
        if (++calls == 2) throw std::runtime_error("callback failed");
      },
      source.Token());
  std::string caught;
  auto awaiting = AwaitJob(job, caught);
  world.Frames(3, kQuarter);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(job.IsFaulted());
  EXPECT_EQ(caught, "callback failed");
  EXPECT_TRUE(awaiting.IsCompletedSuccessfully());
}

TEST_F(ProgressJobsTest, MissingCallbacksFailTheTask) {
  // The start call itself does not throw; the error waits in the task until GetResult. A null end
  // callback is refused before the first report, hence the empty list.
  auto noCallback = ProgressJobs::ScaledJob(1.f, nullptr, source.Token());
  auto noEnd = ProgressJobs::UnscaledJob(1.f, Record(), nullptr, source.Token());
  EXPECT_THROW(noCallback.GetResult(), eng::ArgumentNull);
  EXPECT_THROW(noEnd.GetResult(), eng::ArgumentNull);
  EXPECT_TRUE(reports.empty());
}
