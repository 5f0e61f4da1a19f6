#pragma once
// Ready-made routines that repeat an action, delay it, drive it with a progress from 0 to 1, or
// repeat it at a shrinking interval, on scaled game time or on unscaled real time. Each factory
// returns a routine that is not started: start it on a component (its own, or
// RoutineHandler::Instance()) or await it from a task. Its first step runs inside the start
// call; one step per frame follows.
//
// A delay of 0 or less (or NaN) ends a routine at its first check: the delayed and periodic
// ones then make their final call at once, the repeating ones end without a call.
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace vexa {

struct EnumeratorExtension {
  using Action = std::function<void()>;
  using ProgressAction = std::function<void(float)>;

  // The shared end-of-frame wait (resumes a routine at the end of the frame).
  static constexpr eng::WaitEndOfFrame WaitForEndOfFrame{};

  // Calls `action` each time more than `delay` seconds have gathered, counting again from 0.
  static eng::Routine RepeatScaledEnumerator(float delay, Action action);
  static eng::Routine RepeatUnscaledEnumerator(float delay, Action action);
  // Calls `action` once in the first step whose gathered time reaches `delay`, then ends.
  static eng::Routine DelayedActionScaledEnumerator(float delay, Action action);
  static eng::Routine DelayedActionUnscaledEnumerator(float delay, Action action);
  // Calls `action(t / delay)` every step from 0 while below 1, then `action(1)` exactly once.
  static eng::Routine PeriodicActionScaledEnumerator(float delay, ProgressAction action);
  static eng::Routine PeriodicActionUnscaledEnumerator(float delay, ProgressAction action);
  // As the periodic ones, then `endAction`.
  static eng::Routine PeriodicActionWithCallbackScaledEnumerator(float delay, ProgressAction action,
                                                                 Action endAction);
  static eng::Routine PeriodicActionWithCallbackUnscaledEnumerator(float delay, ProgressAction action,
                                                                   Action endAction);
  // Repeats `action` (scaled time) at an interval that starts at `startDelay` and shrinks by
  // `delayDecreasePerCycle` per call, kept between `endDelay` and `startDelay`.
  static eng::Routine PeriodicAcceleratingEnumerator(float startDelay, float endDelay,
                                                     float delayDecreasePerCycle, Action action);
};

}  // namespace vexa
