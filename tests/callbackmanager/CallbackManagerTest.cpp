/*
 * Steps a simulated world frame by frame and compares the calls a receiver recorded (method id,
 * value passed, frame number) with lists worked out by hand. A test creates jobs through the
 * static functions of CallbackManager, keeps the returned token, runs frames and then reads the
 * receiver, the token or the job list itself. The manager is static state shared by the whole
 * process, so the fixture resets it around each test, and loops that reuse it must reset it or
 * cancel their jobs between rows. Float values are compared exactly, which works because most
 * frame times are powers of two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "callbackmanager/CallbackManagerBehaviour.h"
#include "engine/scene/Behaviour.h"
#include "tests/callbackmanager/CallbackFixture.h"

using cbtest::Call;
using cbtest::CallbackTest;
using cbtest::Recorder;
using vexa::BaseJob;
using vexa::CallbackManager;
using vexa::JobCancellationToken;

namespace {

using Make = JobCancellationToken (*)(Recorder&);

// One row of the table: make creates a job on the given recorder, frames is how many frames of
// 0.25 s then run, and expected must match in full, so a missing, extra or reordered call fails
// the row.
struct KindCase {
  const char* name;
  Make make;
  int frames;
  std::vector<Call> expected;  // frame numbers relative to the first frame (1)
  bool runningAfter;
};

}  // namespace

// Each kind at 0.25 s frames: > against >= for the delayed and repeating kinds, the final-only
// case, the exact final values, and the extra end callback.
TEST_F(CallbackTest, EachKindCallsWhatItsTableSays) {
  // Periodic rows pass progress as a fraction of the duration: with 0.5 s, frame 1 gives 0.25 /
  // 0.5 = 0.5 and frame 2 gives 1. Inverse rows count the same duration down, so they pass 0.5 and
  // then 0. Update, once and next-frame rows pass the frame's delta, 0.25, while delayed, repeat
  // and end calls pass 0.
  const KindCase cases[] = {
      {"update",
       [](Recorder& r) { return CallbackManager::OnUpdate(&r, 1); },
       2,
       {{1, 0.25f, 1}, {1, 0.25f, 2}},
       true},
      // 0.5 gathered equals the delay: not yet.
      {"delayed",
       [](Recorder& r) { return CallbackManager::DelayedCallback(&r, 1, 0.5f); },
       4,
       {{1, 0.f, 3}},
       false},
      {"repeat",
       [](Recorder& r) { return CallbackManager::RepeatCallback(&r, 1, 0.5f); },
       6,
       {{1, 0.f, 3}, {1, 0.f, 6}},
       true},
      // Reaching the duration ends it.
      {"periodic",
       [](Recorder& r) { return CallbackManager::PeriodicCallback(&r, 1, 0.5f); },
       3,
       {{1, 0.5f, 1}, {1, 1.f, 2}},
       false},
      {"periodic, final only",
       [](Recorder& r) { return CallbackManager::PeriodicCallback(&r, 1, 0.25f); },
       2,
       {{1, 1.f, 1}},
       false},
      {"periodic with end",
       [](Recorder& r) { return CallbackManager::PeriodicCallback(&r, 1, 2, 0.5f); },
       3,
       {{1, 0.5f, 1}, {1, 1.f, 2}, {2, 0.f, 2}},
       false},
      {"inverse",
       [](Recorder& r) { return CallbackManager::PeriodicCallbackInverse(&r, 1, 0.5f); },
       3,
       {{1, 0.5f, 1}, {1, 0.f, 2}},
       false},
      {"inverse, final only",
       [](Recorder& r) { return CallbackManager::PeriodicCallbackInverse(&r, 1, 0.25f); },
       2,
       {{1, 0.f, 1}},
       false},
      {"inverse with end",
       [](Recorder& r) { return CallbackManager::PeriodicCallbackInverse(&r, 1, 2, 0.5f); },
       3,
       {{1, 0.5f, 1}, {1, 0.f, 2}, {2, 0.f, 2}},
       false},
      {"once", [](Recorder& r) { return CallbackManager::CallOnce(&r, 1); }, 2, {{1, 0.25f, 1}}, false},
      // Made before frame 1 (frame count 0): fires when the count passes 0 + 1.
      {"next frame",
       [](Recorder& r) { return CallbackManager::CallNextFrame(&r, 1); },
       3,
       {{1, 0.25f, 2}},
       false},
      {"next frame + 2",
       [](Recorder& r) { return CallbackManager::CallNextFrame(&r, 1, 2); },
       4,
       {{1, 0.25f, 3}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows such as update and repeat leave their job running with a pointer to r, which dies at
    // the end of the iteration, so the list must be emptied before the next row runs frames.
    CallbackManager::ResetForTests();
    eng::testing::TestWorld fresh;
    Recorder r;
    JobCancellationToken token = c.make(r);
    EXPECT_TRUE(token.IsRunning());
    // Rows whose job ends run one frame past their last expected call, so a job that called again
    // after ending would be caught.
    fresh.Frames(c.frames, 0.25f);
    EXPECT_EQ(r.calls, c.expected);
    EXPECT_EQ(token.IsRunning(), c.runningAfter);
  }
}

TEST_F(CallbackTest, RepeatDropsTheOvershootOfEachPeriod) {
  // Keeping the overshoot of 0.2 s would give 0.2 + 0.25 = 0.45 > 0.3 and so a call already in
  // frame 3. Counting again from 0 puts the second call in frame 4.
  CallbackManager::RepeatCallback(&receiver, 1, 0.3f);
  Frames(4);  // 0.25, 0.5 > 0.3: call and count from 0; 0.25, 0.5: call
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{1, 1}));
  EXPECT_EQ(receiver.calls[0].frame, 2);
  EXPECT_EQ(receiver.calls[1].frame, 4);
}

TEST_F(CallbackTest, ScaledJobsUseTheScaledDeltaAndUnscaledOnesTheRealOne) {
  world->SetTimeScale(0.5f);
  CallbackManager::OnUpdate(&receiver, 1, /*unscaled=*/false);
  CallbackManager::OnUpdate(&receiver, 2, /*unscaled=*/true);
  CallbackManager::OnLateUpdate(&receiver, 3, /*unscaled=*/false);
  Frames(1);
  // At half speed a frame of 0.25 s is 0.125 s of scaled time. The late-update job comes last
  // because its runner runs after the update runner within the frame.
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{1, 0.125f, 1}, {2, 0.25f, 1}, {3, 0.125f, 1}}));
  // The manager's own copies of the time values still hold those of the last frame after it has
  // ended.
  EXPECT_EQ(CallbackManager::deltaTime, 0.125f);
  EXPECT_EQ(CallbackManager::unscaledDeltaTime, 0.25f);
  EXPECT_EQ(CallbackManager::frameCount, 1);
}

TEST_F(CallbackTest, PhysicsRunnerStepsByTheFixedStepScaledOrNot) {
  CallbackManager::OnFixedUpdate(&receiver, 1, /*unscaled=*/false);
  CallbackManager::OnFixedUpdatePersistent(&receiver, 2, /*unscaled=*/true);
  // Powers of two let the scaled frame time, 1/16 * 0.5 = 1/32, split into exactly two steps of
  // 1/64 with no rounding remainder that could lose a step.
  const float step = 1.f / 64.f;
  world->SetFixedDeltaTime(step);
  world->SetTimeScale(0.5f);
  Frames(1, 1.f / 16.f);  // 1/32 s of scaled time: two physics steps
  // Both jobs get the plain step, so the unscaled one is not given the 1/32 s of real time that a
  // step covers at half speed. Ids alternate because each physics step is a full pass over the
  // list.
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{1, step, 1}, {2, step, 1}, {1, step, 1}, {2, step, 1}}));
}

TEST_F(CallbackTest, NextFrameJobFiresTwoFramesAfterTheFrameItWasMadeIn) {
  Frames(2);
  // Two frames have run, so the job is made in frame 3. It fires once the count passes 3 + 1,
  // which is frame 5, the last one run below.
  const int made = eng::Time::frameCount() + 1;
  // Made inside a callback of frame `made`.
  Recorder maker;
  // The maker is an update job and is called in each frame; without this flag it would make a
  // further next-frame job every time.
  bool madeOnce = false;
  maker.onCall = [&](int, float) {
    if (madeOnce) return;
    madeOnce = true;
    CallbackManager::CallNextFrame(&receiver, 7);
  };
  CallbackManager::OnUpdate(&maker, 1);
  Frames(3);
  ASSERT_EQ(receiver.calls.size(), 1u);
  EXPECT_EQ(receiver.calls[0].frame, made + 2);
}

TEST_F(CallbackTest, NextFrameJobFiresAtTheFirstRunAfterAMissedFrame) {
  // The physics runner does not run while time stands still.
  auto token =
      CallbackManager::CallNextFrame(&receiver, 1, true, false, CallbackManager::RUNNER_TYPE_FIXED_UPDATE);
  world->SetTimeScale(0.f);
  Frames(3, 0.02f);
  EXPECT_TRUE(receiver.calls.empty());
  // The count has already passed the target here, but no pass of this runner has looked at the job
  // yet, so it must still be waiting.
  EXPECT_TRUE(token.IsRunning());
  world->SetTimeScale(1.f);
  Frames(1, 0.03f);
  ASSERT_EQ(receiver.calls.size(), 1u);
  // Made at count 0, the job was due in frame 2, but frames 1 to 3 had no physics step. It fires
  // in frame 4 because the count only has to be past the target; a test for one exact frame would
  // never match again.
  EXPECT_EQ(receiver.calls[0].frame, 4);
  EXPECT_FALSE(token.IsRunning());
}

TEST_F(CallbackTest, TokenIsAlreadyStaleInsideTheFinalCallback) {
  // The callback reads this token by reference, so it must exist before the job does. Until the
  // assignment below it is empty and reports not running.
  JobCancellationToken token;
  std::vector<bool> runningInside;
  receiver.onCall = [&](int, float) { runningInside.push_back(token.IsRunning()); };
  token = CallbackManager::PeriodicCallback(&receiver, 1, 2, 0.5f);
  Frames(2);
  // The progress call sees a live job; the final one and the end call do not.
  EXPECT_EQ(runningInside, (std::vector<bool>{true, false, false}));
}

TEST_F(CallbackTest, StaleTokenDoesNothingAfterItsJobWasReused) {
  auto first = CallbackManager::CallOnce(&receiver, 1);
  Frames(1);
  ASSERT_FALSE(first.IsRunning());
  auto second = CallbackManager::OnUpdate(&receiver, 2);
  // Both tokens point at the same object, so the pointer alone cannot tell the old use of the job
  // from the new one. The calls through the first token below must leave the second job alone.
  ASSERT_EQ(second.runningJob, first.runningJob);  // the same pooled job
  first.Cancel();
  first.Pause();
  first.SetMethodID(9);
  first.ForceFinish();
  first.Advance(1.f);
  EXPECT_TRUE(second.IsRunning());
  receiver.calls.clear();
  Frames(1);
  // One call with id 2 shows that the stale token neither cancelled nor paused the job, nor
  // changed its id to 9.
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{2, 0.25f, 2}}));
  EXPECT_FALSE(JobCancellationToken{}.IsRunning());
}

TEST_F(CallbackTest, CompactionKeepsTheOrderOfLiveJobsAndReusesTheFreedSlots) {
  std::vector<JobCancellationToken> tokens;
  // Creation order is list order, so id and slot are equal until the pass closes the gaps left by
  // jobs 1 and 3.
  for (int id = 0; id < 5; ++id) tokens.push_back(CallbackManager::OnUpdate(&receiver, id));
  tokens[1].Cancel();
  tokens[3].Cancel();
  Frames(1);
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{0, 2, 4}));

  auto& list = CallbackManager::BaseWorker;
  // lastActiveIndex is one past the last live job: jobs 0, 2 and 4 have moved to slots 0 to 2, so
  // it is 3, which is also the first free slot.
  EXPECT_EQ(list.lastActiveIndex, 3);
  EXPECT_EQ(list.firstAvailableIndex, 3);
  EXPECT_EQ(list[0]->MethodID, 0);
  EXPECT_EQ(list[1]->MethodID, 2);
  EXPECT_EQ(list[2]->MethodID, 4);
  // Freed slots still hold job objects, marked inactive, so that a later creation can take them
  // over instead of allocating.
  EXPECT_FALSE(list[3]->IsActive);
  EXPECT_FALSE(list[4]->IsActive);

  auto added = CallbackManager::OnUpdate(&receiver, 5);
  EXPECT_EQ(added.runningJob, list[3].get());
  // Length counts slots, inactive ones included. Reusing slot 3 leaves it at 5; only a creation
  // that finds no free slot would have to grow the list.
  EXPECT_EQ(list.Length, 5);
  receiver.calls.clear();
  Frames(1);
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{0, 2, 4, 5}));
}

TEST_F(CallbackTest, ListOfOneJobAndEmptiedListGoInactive) {
  auto token = CallbackManager::CallOnce(&receiver, 1);
  Frames(1);
  auto& list = CallbackManager::BaseWorker;
  // When the last job ends, both indices return to 0 and the list is switched off. The next
  // creation must switch it on again, or its job would wait in a list marked inactive.
  EXPECT_FALSE(list.isActive);
  EXPECT_EQ(list.firstAvailableIndex, 0);
  EXPECT_EQ(list.lastActiveIndex, 0);
  auto again = CallbackManager::OnUpdate(&receiver, 2);
  EXPECT_EQ(again.runningJob, token.runningJob);
  EXPECT_TRUE(list.isActive);
}

TEST_F(CallbackTest, JobMadeDuringAPassRunsInThatPass) {
  Recorder maker;
  // Runner 0 is the one OnUpdate jobs use, and the maker runs in it too, so this adds to the list
  // while it is being walked. The new job must be reached in the same pass and get that frame's
  // delta.
  maker.onCall = [&](int, float) { CallbackManager::CallOnce(&receiver, 5, true, false, 0); };
  CallbackManager::CallOnce(&maker, 1, true, false, CallbackManager::RUNNER_TYPE_UPDATE);
  Frames(1);
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{5, 0.25f, 1}}));
}

TEST_F(CallbackTest, CancelJobsLeavesPersistentJobsRunning) {
  auto plain = CallbackManager::OnUpdate(&receiver, 1);
  auto kept = CallbackManager::OnUpdatePersistent(&receiver, 2);
  // The period is shorter than one frame, so this job also calls in frame 1 and its survival shows
  // in the recorded ids.
  auto keptRepeat = CallbackManager::RepeatCallbackPersistent(&receiver, 3, 0.1f);
  CallbackManager::CancelJobs();
  EXPECT_FALSE(plain.IsRunning());
  EXPECT_TRUE(kept.IsRunning());
  EXPECT_TRUE(keptRepeat.IsRunning());
  Frames(1);
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{2, 3}));
}

TEST_F(CallbackTest, CancelJobsInsideACallbackKeepsThePassWhole) {
  // Cancelling everything from the first job must not make the pass skip the persistent job
  // behind the cancelled ones.
  Recorder canceller;
  canceller.onCall = [](int, float) { CallbackManager::CancelJobs(); };
  // Order matters here: the canceller comes first, so it cancels itself and job 2 before the pass
  // reaches them. Job 2 must then never be called, while job 3 still runs in both frames.
  CallbackManager::OnUpdate(&canceller, 1);
  CallbackManager::OnUpdate(&receiver, 2);
  CallbackManager::OnUpdatePersistent(&receiver, 3);
  Frames(2);
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{3, 0.25f, 1}, {3, 0.25f, 2}}));
}

TEST_F(CallbackTest, PausedJobIsSkippedUntilRestarted) {
  auto token = CallbackManager::DelayedCallback(&receiver, 1, 0.6f);
  Frames(1);
  token.Pause();
  // These four frames would bring the gathered time to 1.25 s, well past 0.6, if a paused job
  // still counted. The 0.25 s from frame 1 is kept, and counting goes on from there after Restart,
  // so the call comes in frame 7.
  Frames(4);
  EXPECT_TRUE(receiver.calls.empty());
  token.Restart();
  Frames(2);  // 0.5, 0.75 > 0.6
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{1, 0.f, 7}}));
}

TEST_F(CallbackTest, SetPercentageAndSetDelayKeepOrMoveTheProgress) {
  auto token = CallbackManager::PeriodicCallback(&receiver, 1, 2.f);
  Frames(1);  // 0.25 of 2
  token.SetPercentage(0.5f);
  // CurrentDelay holds seconds, not a fraction, so half of the 2 s duration is stored as 1.
  EXPECT_EQ(token.runningJob->CurrentDelay, 1.f);
  token.SetDelay(4.f);  // 1 s of 2 s: continues from 2 s of 4 s
  EXPECT_EQ(token.runningJob->CurrentDelay, 2.f);
  EXPECT_EQ(token.runningJob->Delay, 4.f);
  receiver.calls.clear();
  Frames(1);
  // SetDelay kept the fraction of one half. Had it kept the seconds, the next value would be 1.25
  // / 4 instead.
  EXPECT_EQ(receiver.Times(), (std::vector<float>{2.25f / 4.f}));
}

TEST_F(CallbackTest, SetDelayOnAZeroDelayStartsAtTheBeginning) {
  auto forward = CallbackManager::PeriodicCallback(&receiver, 1, 0.f);
  auto inverse = CallbackManager::PeriodicCallbackInverse(&receiver, 2, 0.f);
  forward.SetDelay(1.f);
  inverse.SetDelay(1.f);
  // With a delay of 0 there is no fraction to carry over, as it would be 0 / 0. The forward job
  // therefore starts at 0 and the inverse one at the full new delay, from which it counts down.
  EXPECT_EQ(forward.runningJob->CurrentDelay, 0.f);
  EXPECT_EQ(inverse.runningJob->CurrentDelay, 1.f);
  Frames(1);
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{1, 0.25f, 1}, {2, 0.75f, 1}}));
}

TEST_F(CallbackTest, ReverseTurnsAProgressAroundWithoutAJump) {
  auto token = CallbackManager::PeriodicCallback(&receiver, 1, 2, 1.f);
  Frames(2);  // 0.25, 0.5
  token.Reverse();
  // The job changes kind in place: it keeps its token and its end callback, and the value goes on
  // from 0.5 downwards.
  EXPECT_EQ(token.runningJob->WorkerType, BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE);
  Frames(3);
  // After the turn, frame 3 gives 0.25 and frame 4 gives 0 and ends the job. The second 0 is the
  // end callback, as the ids below show, and frame 5 adds nothing.
  EXPECT_EQ(receiver.Times(), (std::vector<float>{0.25f, 0.5f, 0.25f, 0.f, 0.f}));
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{1, 1, 1, 1, 2}));

  auto update = CallbackManager::OnUpdate(&receiver, 3);
  update.Reverse();
  // An update job has no direction, so Reverse leaves its kind as it was.
  EXPECT_EQ(update.runningJob->WorkerType, BaseJob::WORKER_TYPE_UPDATE);
}

TEST_F(CallbackTest, ForceFinishMakesEachKindsFinalCalls) {
  struct Case {
    const char* name;
    Make make;
    std::vector<std::pair<int, float>> expected;
    bool runningAfter;
  };
  // Update and repeat have no final call, so forcing them calls nothing and leaves them running.
  // The others pass the value they would have ended on: 1 for progress, 0 for an inverse, then 0
  // to the end callback. Once and next-frame jobs pass 0, as there is no frame delta to give.
  const Case cases[] = {
      {"update", [](Recorder& r) { return CallbackManager::OnUpdate(&r, 1); }, {}, true},
      {"delayed",
       [](Recorder& r) { return CallbackManager::DelayedCallback(&r, 1, 5.f); },
       {{1, 0.f}},
       false},
      {"repeat", [](Recorder& r) { return CallbackManager::RepeatCallback(&r, 1, 5.f); }, {}, true},
      {"periodic",
       [](Recorder& r) { return CallbackManager::PeriodicCallback(&r, 1, 5.f); },
       {{1, 1.f}},
       false},
      {"once", [](Recorder& r) { return CallbackManager::CallOnce(&r, 1); }, {{1, 0.f}}, false},
      {"periodic with end",
       [](Recorder& r) { return CallbackManager::PeriodicCallback(&r, 1, 2, 5.f); },
       {{1, 1.f}, {2, 0.f}},
       false},
      {"inverse",
       [](Recorder& r) { return CallbackManager::PeriodicCallbackInverse(&r, 1, 5.f); },
       {{1, 0.f}},
       false},
      {"inverse with end",
       [](Recorder& r) { return CallbackManager::PeriodicCallbackInverse(&r, 1, 2, 5.f); },
       {{1, 0.f}, {2, 0.f}},
       false},
      {"next frame",
       [](Recorder& r) { return CallbackManager::CallNextFrame(&r, 1, 10); },
       {{1, 0.f}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    auto token = c.make(r);
    // No frame is run in this test, so the calls must come from within ForceFinish itself.
    token.ForceFinish();
    std::vector<std::pair<int, float>> got;
    for (const auto& call : r.calls) got.emplace_back(call.id, call.time);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(token.IsRunning(), c.runningAfter);
    // Update and repeat jobs are still live and point at r, which goes out of scope here, so they
    // have to be cancelled first.
    token.Cancel();
  }
}

TEST_F(CallbackTest, TokenAdvanceRunsTheJobOnceWithTheGivenTime) {
  auto delayed = CallbackManager::DelayedCallback(&receiver, 1, 0.5f, /*unscaled=*/false);
  auto update = CallbackManager::OnUpdate(&receiver, 2);
  update.Pause();
  update.Advance();  // paused jobs still advance by hand
  // 0.5 gathered is not greater than the delay of 0.5, so this makes no call; the next 0.25 brings
  // it to 0.75 and ends the job.
  delayed.Advance(0.5f);
  delayed.Advance(0.25f);
  // Advance without an argument uses 0.033, which the update job passes on. The frame number is 0
  // because the calls did not come from a world frame.
  EXPECT_EQ(receiver.calls, (std::vector<Call>{{2, 0.033f, 0}, {1, 0.f, 0}}));
  EXPECT_FALSE(delayed.IsRunning());
}

TEST_F(CallbackTest, ThrowingCallbackIsLoggedAndThePassGoesOn) {
  receiver.onCall = [](int id, float) {
    if (id == 1) throw std::runtime_error("receiver failed");
  };
  auto failing = CallbackManager::DelayedCallback(&receiver, 1, 0.1f);
  CallbackManager::OnUpdate(&receiver, 2);
  Frames(2);
  // The recorder stores a call before it runs onCall, so the throwing call is listed as well. Job
  // 2 follows it in the same frame, which shows that the exception did not stop the pass.
  EXPECT_EQ(receiver.Ids(), (std::vector<int>{1, 2, 2}));
  EXPECT_FALSE(failing.IsRunning());  // it still ended
  EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "receiver failed"));
  EXPECT_EQ(CallbackManager::BaseWorker.lastActiveIndex, 1);
}

namespace {
// A receiver that is also an engine component, so the engine can destroy it while jobs still point
// at it.
class ReceiverComponent final : public eng::Behaviour, public vexa::ICallbackReceiver {
 public:
  void OnCallback(int, float) override { ++calls; }
  int calls = 0;
};
}  // namespace

TEST_F(CallbackTest, DestroyedComponentReceiverIsSkippedAndItsJobsCancelled) {
  eng::Ref<ReceiverComponent> component = world.Spawn("Receiver").Add<ReceiverComponent>();
  auto update = CallbackManager::OnUpdate(component.get(), 1);
  // Five seconds is far longer than the two frames run here, so this job can only stop because its
  // receiver is gone.
  auto periodic = CallbackManager::PeriodicCallback(component.get(), 1, 5.f);
  Frames(1);
  EXPECT_EQ(component->calls, 2);
  eng::Object::DestroyImmediate(component->sceneObject());
  Frames(1);
  EXPECT_FALSE(update.IsRunning());
  EXPECT_FALSE(periodic.IsRunning());
  // The job is already cancelled, so forcing it must not make the final call on the destroyed
  // receiver.
  periodic.ForceFinish();
  EXPECT_EQ(CallbackManager::BaseWorker.lastActiveIndex, 0);
}

TEST_F(CallbackTest, BadDelaysEndAtTheFirstRun) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ordered comparisons with NaN are false, so a job that only asked whether the gathered time
  // exceeds the delay would never end. A negative delay is already passed at the first run.
  for (float delay : {nan, -1.f}) {
    SCOPED_TRACE(delay);
    CallbackManager::ResetForTests();
    eng::testing::TestWorld fresh;
    Recorder r;
    auto delayed = CallbackManager::DelayedCallback(&r, 1, delay);
    auto repeat = CallbackManager::RepeatCallback(&r, 2, delay);
    auto periodic = CallbackManager::PeriodicCallback(&r, 3, delay);
    auto inverse = CallbackManager::PeriodicCallbackInverse(&r, 4, delay);
    fresh.Frames(1, 0.25f);
    std::vector<std::pair<int, float>> got;
    for (const auto& call : r.calls) got.emplace_back(call.id, call.time);
    // The repeating job ends without a call; the others make their final call.
    EXPECT_EQ(got, (std::vector<std::pair<int, float>>{{1, 0.f}, {3, 1.f}, {4, 0.f}}));
    for (auto* t : {&delayed, &repeat, &periodic, &inverse}) EXPECT_FALSE(t->IsRunning());
  }
}

TEST_F(CallbackTest, NullReceiverIsRefused) {
  EXPECT_THROW(CallbackManager::OnUpdate(nullptr, 1), eng::ArgumentNull);
  // The refusal comes before a slot is taken, so the list stays empty.
  EXPECT_EQ(CallbackManager::BaseWorker.Length, 0);
}

TEST_F(CallbackTest, CreationFormsSetTheirDefaults) {
  struct Case {
    const char* name;
    Make make;
    uint8_t workerType;
    uint8_t runnerType;
    bool persistent;
  };
  using C = CallbackManager;
  // The two numbers are the expected worker type and runner type. Runner 0 belongs to the update
  // forms, 1 to late update and 3 to fixed update; CallOnce defaults to 1, unlike the other forms
  // without a runner in their name.
  const Case cases[] = {
      {"DelayedCallback", [](Recorder& r) { return C::DelayedCallback(&r, 1, 1.f); }, 1, 0, false},
      {"DelayedCallbackPersistent", [](Recorder& r) { return C::DelayedCallbackPersistent(&r, 1, 1.f); }, 1,
       0, true},
      {"RepeatCallback", [](Recorder& r) { return C::RepeatCallback(&r, 1, 1.f); }, 2, 0, false},
      {"RepeatCallbackPersistent", [](Recorder& r) { return C::RepeatCallbackPersistent(&r, 1, 1.f); }, 2, 0,
       true},
      {"PeriodicCallback", [](Recorder& r) { return C::PeriodicCallback(&r, 1, 1.f); }, 3, 0, false},
      {"PeriodicCallbackPersistent", [](Recorder& r) { return C::PeriodicCallbackPersistent(&r, 1, 1.f); }, 3,
       0, true},
      {"PeriodicCallback end", [](Recorder& r) { return C::PeriodicCallback(&r, 1, 2, 1.f); }, 5, 0, false},
      {"PeriodicCallbackPersistent end",
       [](Recorder& r) { return C::PeriodicCallbackPersistent(&r, 1, 2, 1.f); }, 5, 0, true},
      {"PeriodicCallbackInverse", [](Recorder& r) { return C::PeriodicCallbackInverse(&r, 1, 1.f); }, 6, 0,
       false},
      {"PeriodicCallbackInversePersistent",
       [](Recorder& r) { return C::PeriodicCallbackInversePersistent(&r, 1, 1.f); }, 6, 0, true},
      {"PeriodicCallbackInverse end", [](Recorder& r) { return C::PeriodicCallbackInverse(&r, 1, 2, 1.f); },
       7, 0, false},
      {"PeriodicCallbackInversePersistent end",
       [](Recorder& r) { return C::PeriodicCallbackInversePersistent(&r, 1, 2, 1.f); }, 7, 0, true},
      {"OnUpdate", [](Recorder& r) { return C::OnUpdate(&r, 1); }, 0, 0, false},
      {"OnUpdatePersistent", [](Recorder& r) { return C::OnUpdatePersistent(&r, 1); }, 0, 0, true},
      {"OnLateUpdate", [](Recorder& r) { return C::OnLateUpdate(&r, 1); }, 0, 1, false},
      {"OnLateUpdatePersistent", [](Recorder& r) { return C::OnLateUpdatePersistent(&r, 1); }, 0, 1, true},
      {"OnFixedUpdate", [](Recorder& r) { return C::OnFixedUpdate(&r, 1); }, 0, 3, false},
      {"OnFixedUpdatePersistent", [](Recorder& r) { return C::OnFixedUpdatePersistent(&r, 1); }, 0, 3, true},
      {"CallOnce", [](Recorder& r) { return C::CallOnce(&r, 1); }, 4, 1, false},
      {"CallOncePersistent", [](Recorder& r) { return C::CallOncePersistent(&r, 1); }, 4, 1, true},
      {"CallNextFrame", [](Recorder& r) { return C::CallNextFrame(&r, 1); }, 8, 0, false},
      {"CallNextFrame delay", [](Recorder& r) { return C::CallNextFrame(&r, 1, 3); }, 8, 0, false},
      {"CallNextFramePersistent", [](Recorder& r) { return C::CallNextFramePersistent(&r, 1); }, 8, 0, true},
      {"CallNextFramePersistent delay", [](Recorder& r) { return C::CallNextFramePersistent(&r, 1, 3); }, 8,
       0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto token = c.make(receiver);
    // This refers to the pooled job itself, not to a copy, so the checks must come before the
    // Cancel at the end of the row.
    const BaseJob& job = *token.runningJob;
    EXPECT_EQ(job.WorkerType, c.workerType);
    EXPECT_EQ(job.RunnerType, c.runnerType);
    EXPECT_EQ(job.IsPersistent, c.persistent);
    EXPECT_TRUE(job.IsUnscaled);
    EXPECT_EQ(job.CallbackHandler, &receiver);
    EXPECT_EQ(job.MethodID, 1);
    if (job.WorkerType == 5 || job.WorkerType == 7) {
      EXPECT_EQ(job.EndMethodID, 2);
    }
    if (job.WorkerType == 6 || job.WorkerType == 7) {
      // Inverse kinds start with the full delay and count down to 0.
      EXPECT_EQ(job.CurrentDelay, 1.f);
    }
    if (job.WorkerType == 8) {
      // The row's name selects the expected value: the rows that pass 3 have names ending in
      // "delay", and a new row must follow that pattern.
      EXPECT_EQ(job.Frame, std::string(c.name).ends_with("delay") ? 3 : 1);
    }
    token.Cancel();
  }
}

TEST_F(CallbackTest, FirstUseMakesOnePersistentDriverThatDestroyInstanceRemoves) {
  using vexa::CallbackManagerBehaviour;
  EXPECT_FALSE(CallbackManagerBehaviour::HasInstance);
  CallbackManager::OnUpdate(&receiver, 1);
  // The second job must find the existing driver; the count of one below would fail if each
  // creation spawned its own.
  CallbackManager::OnUpdate(&receiver, 2);
  ASSERT_TRUE(CallbackManagerBehaviour::HasInstance);
  auto object = world->Find("CallbackManager");
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->IsPersistent());
  EXPECT_EQ(object->GetComponent<CallbackManagerBehaviour>(), CallbackManagerBehaviour::s_Instance);
  EXPECT_EQ(world->FindObjectsOfType<CallbackManagerBehaviour>().size(), 1u);

  CallbackManagerBehaviour::DestroyInstance();
  // The handle tests false as soon as the object is destroyed, with no frame needed in between.
  EXPECT_FALSE(object);
  EXPECT_FALSE(CallbackManagerBehaviour::HasInstance);
  Frames(1);
  EXPECT_TRUE(receiver.calls.empty());  // nothing drives the jobs any more
}
