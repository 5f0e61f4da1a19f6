/*
 * Moves a time position forward or backward over a duration, one step per frame, and reports it as
 * a fraction. The public functions choose a clock, a direction and an ending, then hand their
 * arguments to the one coroutine, Run, which holds all the logic. Run checks its callbacks, loops
 * while the position is inside the duration, then makes one closing call unless the token was
 * cancelled. No state is shared between jobs: each lives in its own coroutine frame.
 */
#include "task-extensions/ProgressJobs.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/scene/Time.h"
#include "engine/task/TaskScheduler.h"

namespace vexa {

namespace {

// Separate enum types rather than two bools, so a clock and a direction cannot be swapped in a
// call without a compile error.
enum class Clock : bool { Unscaled, Scaled };
enum class Direction : bool { Backward, Forward };

// The parameters are taken by value because the coroutine frame must own them: the caller's
// arguments may be gone when a later frame resumes it.
eng::Task<> Run(float duration, ProgressJobs::PercentageCallbackDelegate callback, bool withEnd,
                ProgressJobs::EndCallback endCallback, eng::CancellationToken token, float startPercentage,
                Clock clock, Direction direction) {
  // Checked inside the task, so a missing callback is the task's failure, not a crash later.
  if (!callback) throw eng::ArgumentNull("callback");
  // withEnd tells an empty end callback passed by a caller, which is a failure, from the plain
  // forms, which have none to give.
  if (withEnd && !endCallback) throw eng::ArgumentNull("endCallback");
  const bool forward = direction == Direction::Forward;
  // The start is a fraction of the duration: 0.25 of 4 seconds begins at 1 second. Backward jobs
  // count the same position down.
  float f = startPercentage * duration;
  // A duration that is not positive goes straight to the end call: no loop, no division by it.
  while (duration > 0.f && (forward ? f < duration : f > 0.f)) {
    const float dt = clock == Clock::Scaled ? eng::Time::deltaTime() : eng::Time::unscaledDeltaTime();
    // The step comes before the report, so with a duration of 1 and steps of 0.4 a forward job
    // reports 0.4, 0.8 and 1.2, then leaves the loop.
    f = forward ? f + dt : f - dt;
    if (token.IsCancellationRequested()) break;
    callback(f / duration);
    // The token is polled, not handed to the wait: a cancelled job completes normally.
    co_await eng::NextFrame();
  }
  // Repeats the test for a token cancelled by the last callback, during the last wait, or before a
  // job whose loop never ran.
  if (token.IsCancellationRequested()) co_return;
  if (withEnd) {
    endCallback();
  } else {
    // Replaces the overshoot of the last loop report, such as 1.2, with the exact end value.
    callback(forward ? 1.f : 0.f);
  }
}

}  // namespace

eng::Task<> ProgressJobs::UnscaledJob(float duration, PercentageCallbackDelegate callback,
                                      eng::CancellationToken token, float startPercentage) {
  return Run(duration, std::move(callback), false, {}, std::move(token), startPercentage, Clock::Unscaled,
             Direction::Forward);
}
eng::Task<> ProgressJobs::UnscaledJob(float duration, PercentageCallbackDelegate callback,
                                      EndCallback endCallback, eng::CancellationToken token,
                                      float startPercentage) {
  return Run(duration, std::move(callback), true, std::move(endCallback), std::move(token), startPercentage,
             Clock::Unscaled, Direction::Forward);
}
// A start of 1 puts the position at the full duration; a start of 0 skips the loop and reports 0
// once.
eng::Task<> ProgressJobs::UnscaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                              eng::CancellationToken token, float startPercentage) {
  return Run(duration, std::move(callback), false, {}, std::move(token), startPercentage, Clock::Unscaled,
             Direction::Backward);
}
eng::Task<> ProgressJobs::UnscaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                              EndCallback endCallback, eng::CancellationToken token,
                                              float startPercentage) {
  return Run(duration, std::move(callback), true, std::move(endCallback), std::move(token), startPercentage,
             Clock::Unscaled, Direction::Backward);
}
eng::Task<> ProgressJobs::ScaledJob(float duration, PercentageCallbackDelegate callback,
                                    eng::CancellationToken token, float startPercentage) {
  return Run(duration, std::move(callback), false, {}, std::move(token), startPercentage, Clock::Scaled,
             Direction::Forward);
}
eng::Task<> ProgressJobs::ScaledJob(float duration, PercentageCallbackDelegate callback,
                                    EndCallback endCallback, eng::CancellationToken token,
                                    float startPercentage) {
  return Run(duration, std::move(callback), true, std::move(endCallback), std::move(token), startPercentage,
             Clock::Scaled, Direction::Forward);
}
eng::Task<> ProgressJobs::ScaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                            eng::CancellationToken token, float startPercentage) {
  return Run(duration, std::move(callback), false, {}, std::move(token), startPercentage, Clock::Scaled,
             Direction::Backward);
}
eng::Task<> ProgressJobs::ScaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                            EndCallback endCallback, eng::CancellationToken token,
                                            float startPercentage) {
  return Run(duration, std::move(callback), true, std::move(endCallback), std::move(token), startPercentage,
             Clock::Scaled, Direction::Backward);
}

}  // namespace vexa
