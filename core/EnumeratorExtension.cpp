/*
 * Builds coroutines that gather frame time and call an action when enough has passed. The public
 * factories only choose the clock and the optional end callback, then hand over to Repeat, Delayed
 * or Periodic; the accelerating variant has its own loop. Actions are passed by value and moved
 * along, so each routine owns its callback across yields and does not depend on the caller's copy.
 */
#include "core/EnumeratorExtension.h"

#include <utility>

#include "engine/scene/Time.h"

namespace vexa {

namespace {

float FrameTime(bool scaled) { return scaled ? eng::Time::deltaTime() : eng::Time::unscaledDeltaTime(); }

eng::Routine Repeat(float delay, EnumeratorExtension::Action action, bool scaled) {
  // Ends only for a delay that is not positive: a count landing exactly on the delay calls at
  // the next step instead of ending the routine unnoticed.
  if (!(delay > 0.f)) co_return;
  float t = 0.f;
  while (true) {
    t += FrameTime(scaled);
    if (t > delay) {
      action();
      // The excess is dropped, not carried over, so there is at most one call per step. With a
      // delay of 1 and frames of 0.4, calls come every 1.2 seconds.
      t = 0.f;
    }
    co_yield nullptr;
  }
}

eng::Routine Delayed(float delay, EnumeratorExtension::Action action, bool scaled) {
  float t = 0.f;
  // The test runs before time is added, so the call waits for the step after the sum reaches the
  // delay: with a delay of 1 and frames of 0.4, that is the fourth step.
  while (t < delay) {
    t += FrameTime(scaled);
    co_yield nullptr;
  }
  action();
}

eng::Routine Periodic(float delay, EnumeratorExtension::ProgressAction action,
                      EnumeratorExtension::Action endAction, bool scaled) {
  float t = 0.f;
  if (t < delay) {
    const float denominator = 1.f / delay;
    while (t < delay) {
      // Called before time is added, so progress starts at 0. A delay of 2 with frames of 0.5
      // gives 0, 0.25, 0.5 and 0.75; the call after the loop supplies the exact 1.
      action(t * denominator);
      t += FrameTime(scaled);
      co_yield nullptr;
    }
  }
  action(1.f);
  if (endAction) endAction();
}

// Mathf-style clamp: below the minimum gives the minimum, else above the maximum the maximum.
float ClampDelay(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

eng::Routine EnumeratorExtension::RepeatScaledEnumerator(float delay, Action action) {
  return Repeat(delay, std::move(action), true);
}
eng::Routine EnumeratorExtension::RepeatUnscaledEnumerator(float delay, Action action) {
  return Repeat(delay, std::move(action), false);
}
eng::Routine EnumeratorExtension::DelayedActionScaledEnumerator(float delay, Action action) {
  return Delayed(delay, std::move(action), true);
}
eng::Routine EnumeratorExtension::DelayedActionUnscaledEnumerator(float delay, Action action) {
  return Delayed(delay, std::move(action), false);
}
eng::Routine EnumeratorExtension::PeriodicActionScaledEnumerator(float delay, ProgressAction action) {
  return Periodic(delay, std::move(action), {}, true);
}
eng::Routine EnumeratorExtension::PeriodicActionUnscaledEnumerator(float delay, ProgressAction action) {
  return Periodic(delay, std::move(action), {}, false);
}
eng::Routine EnumeratorExtension::PeriodicActionWithCallbackScaledEnumerator(float delay,
                                                                             ProgressAction action,
                                                                             Action endAction) {
  return Periodic(delay, std::move(action), std::move(endAction), true);
}
eng::Routine EnumeratorExtension::PeriodicActionWithCallbackUnscaledEnumerator(float delay,
                                                                               ProgressAction action,
                                                                               Action endAction) {
  return Periodic(delay, std::move(action), std::move(endAction), false);
}

eng::Routine EnumeratorExtension::PeriodicAcceleratingEnumerator(float startDelay, float endDelay,
                                                                 float delayDecreasePerCycle, Action action) {
  float delay = startDelay;
  float t = 0.f;
  while (delay > 0.f) {
    t += eng::Time::deltaTime();
    if (t > delay) {
      action();
      t = 0.f;
      // From 1 down to 0.2 in cuts of 0.3, the intervals are 1, 0.7, 0.4, then 0.2 from there on.
      // With a positive endDelay the loop never ends by itself; an endDelay of 0 lets the delay
      // reach 0 and finish it.
      delay = ClampDelay(delay - delayDecreasePerCycle, endDelay, startDelay);
    }
    co_yield nullptr;
  }
}

}  // namespace vexa
