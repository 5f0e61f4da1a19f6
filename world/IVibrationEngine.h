#pragma once
// A vibration engine behind VibrationManager, replaceable.
#include <cstdint>
#include <vector>

namespace game {

class IVibrationEngine {
 public:
  virtual ~IVibrationEngine() = default;

  virtual void Initialize() = 0;
  // Alternating durations in milliseconds (a wait first, then on, off, on, ...); with
  // amplitudes, entry i lasts pattern[i] at amplitudes[i]. Repeated from index `repeat`, or
  // once when it is -1.
  virtual void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                       int32_t repeat) = 0;
  // One vibration of the given length and strength (1 to 255).
  virtual void Vibrate(int64_t milliseconds, int32_t amplitude) = 0;
  virtual void Cancel() = 0;
};

}  // namespace game
