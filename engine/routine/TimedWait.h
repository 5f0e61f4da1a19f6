#pragma once
// The one rule for every timed wait: a routine's WaitSeconds / WaitRealSeconds, a task's Delay,
// Invoke and InvokeRepeating, and a delayed Destroy.
//
//   A wait of s seconds asked for while the clock reads t is over at the first check at which
//   the clock reads t + s or more.
//
// The clock is the world's own, in double precision: scaled time (eng::Clocks::time) for scaled
// waits, unscaled time (eng::Clocks::unscaledTime) for real-time ones. s is the float the caller
// gave, widened to double; a negative or NaN s counts as 0. So equal waits asked for in the same
// frame end in the same frame, whatever runs them, and time scale 0 holds every scaled wait.
//
// Where the checks happen is each mechanism's own: routines and tasks from the frame after the
// wait began (phase 7), invoke-by-name calls at phase 7 (a call asked for before that pass may
// run in it, and none runs at time scale 0), delayed destroys at phase 11.

namespace eng {

// The clock reading at which a wait of `seconds` asked for at `now` is over.
[[nodiscard]] constexpr double WaitEnd(double now, float seconds) noexcept {
  return seconds > 0.f ? now + static_cast<double>(seconds) : now;
}

[[nodiscard]] constexpr bool WaitOver(double now, double end) noexcept { return now >= end; }

}  // namespace eng
