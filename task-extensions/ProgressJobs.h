#pragma once
// Tasks that drive a percentage over a duration, once per frame (resumed at the frame-update
// continuation phase), and report it to a callback: forward towards 1 or backward towards 0,
// on scaled game time or unscaled real time, with or without an end callback.
//
// The first report is made inside the starting call, with this frame's time already added.
// Reports inside the loop are not clamped (the last can pass 1 or fall below 0); the plain
// forms end with exactly 1 or 0, the forms with an end callback call only that. Cancelling the
// token stops the job at its next step without a report or an end call, and the task then
// completes normally. A callback that throws ends the task with that failure, for its awaiters.
// A duration of 0 or less (or NaN) makes no loop report and goes straight to the end call.
//
// Tasks are not tied to an object: a caller whose callback reaches a component cancels the job
// when the component goes away.
#include <functional>

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace vexa {

struct ProgressJobs {
  using PercentageCallbackDelegate = std::function<void(float percentage)>;
  using EndCallback = std::function<void()>;

  static eng::Task<> UnscaledJob(float duration, PercentageCallbackDelegate callback,
                                 eng::CancellationToken token, float startPercentage = 0.f);
  static eng::Task<> UnscaledJob(float duration, PercentageCallbackDelegate callback, EndCallback endCallback,
                                 eng::CancellationToken token, float startPercentage = 0.f);
  static eng::Task<> UnscaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                         eng::CancellationToken token, float startPercentage = 1.f);
  static eng::Task<> UnscaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                         EndCallback endCallback, eng::CancellationToken token,
                                         float startPercentage = 1.f);
  static eng::Task<> ScaledJob(float duration, PercentageCallbackDelegate callback,
                               eng::CancellationToken token, float startPercentage = 0.f);
  static eng::Task<> ScaledJob(float duration, PercentageCallbackDelegate callback, EndCallback endCallback,
                               eng::CancellationToken token, float startPercentage = 0.f);
  static eng::Task<> ScaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                       eng::CancellationToken token, float startPercentage = 1.f);
  static eng::Task<> ScaledBackwardJob(float duration, PercentageCallbackDelegate callback,
                                       EndCallback endCallback, eng::CancellationToken token,
                                       float startPercentage = 1.f);
};

}  // namespace vexa
