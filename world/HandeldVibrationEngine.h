#pragma once
// A vibration engine that makes the device's plain default vibration whatever it is asked
// for. Nothing installs it.
#include "world/IVibrationEngine.h"

namespace game {

class HandeldVibrationEngine final : public IVibrationEngine {
 public:
  void Initialize() override {}
  void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
               int32_t repeat) override;
  void Vibrate(int64_t milliseconds, int32_t amplitude) override;
  void Cancel() override {}
};

}  // namespace game
