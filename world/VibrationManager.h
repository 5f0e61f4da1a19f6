#pragma once
// The game's one way to vibrate the device: forwards to the installed engine, and does
// nothing while vibration is switched off. Every call is silent: no caller learns whether
// anything vibrated.
#include <cstdint>
#include <memory>
#include <vector>

#include "world/IVibrationEngine.h"

namespace game {

class VibrationManager {
 public:
  static inline bool isEnabled = false;
  static inline std::unique_ptr<IVibrationEngine> engine;

  // Start-up, before the first scene: installs the Android engine and initializes it.
  static void Initialize();
  [[nodiscard]] static bool IsEnabled() { return isEnabled; }
  // Switching off while an engine is installed cancels a running vibration.
  static void IsEnabled(bool value);
  static void Vibrate(int32_t milliseconds, int32_t amplitude);
  static void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                      int32_t repeat);
  static void Cancel();

  // Switched off, no engine.
  static void ResetForTests();
};

}  // namespace game
