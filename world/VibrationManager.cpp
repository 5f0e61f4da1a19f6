/*
 * Passes vibration requests to one shared engine, and drops them while the switch is off or before
 * Initialize has installed an engine.
 */
#include "world/VibrationManager.h"

#include "world/Vibration.h"

namespace game {

void VibrationManager::Initialize() {
  // Leaves isEnabled alone, so requests stay blocked until IsEnabled(true).
  engine = std::make_unique<VibrationEngine::Vibration>();
  engine->Initialize();
}

void VibrationManager::IsEnabled(bool value) {
  isEnabled = value;
  // Calls the engine directly: this class's own Cancel() tests isEnabled, already false here, and
  // would do nothing.
  if (!value && engine) engine->Cancel();
}

void VibrationManager::Vibrate(int32_t milliseconds, int32_t amplitude) {
  if (isEnabled && engine) engine->Vibrate(static_cast<int64_t>(milliseconds), amplitude);
}

void VibrationManager::Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                               int32_t repeat) {
  if (isEnabled && engine) engine->Vibrate(pattern, amplitudes, repeat);
}

void VibrationManager::Cancel() {
  if (isEnabled && engine) engine->Cancel();
}

void VibrationManager::ResetForTests() {
  isEnabled = false;
  engine.reset();
}

}  // namespace game
