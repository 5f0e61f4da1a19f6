#pragma once
// What the routine and task schedulers read of the world's frame clock.
#include <cstdint>

namespace eng {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The number of the frame now running (counted from 1; it changes when a frame begins).
  [[nodiscard]] virtual int64_t FrameCount() const = 0;
};

// A clock set by hand: schedulers driven outside a world, and their tests.
class ManualFrameClock final : public FrameClock {
 public:
  [[nodiscard]] int64_t FrameCount() const override { return frame; }
  int64_t frame = 0;
};

}  // namespace eng
