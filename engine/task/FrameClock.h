#pragma once
// What the routine and task schedulers read of the world's frame clock.
#include <cstdint>

namespace eng {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The number of the frame now running (counted from 1; it changes when a frame begins).
  [[nodiscard]] virtual int64_t FrameCount() const = 0;
  // Scaled and unscaled time in seconds: what timed waits count against (routine/TimedWait.h).
  [[nodiscard]] virtual double ScaledTime() const = 0;
  [[nodiscard]] virtual double UnscaledTime() const = 0;
};

// A clock set by hand: schedulers driven outside a world, and their tests.
class ManualFrameClock final : public FrameClock {
 public:
  [[nodiscard]] int64_t FrameCount() const override { return frame; }
  [[nodiscard]] double ScaledTime() const override { return scaledTime; }
  [[nodiscard]] double UnscaledTime() const override { return unscaledTime; }
  int64_t frame = 0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
};

}  // namespace eng
