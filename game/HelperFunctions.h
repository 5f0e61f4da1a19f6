#pragma once
// Fathership and dialog queries of the level end, and a pause pair. Each user makes its own
// instance.
#include <cstdint>
#include <string_view>

namespace game {

class HelperFunctions {
 public:
  // The saved fathership phase is below the phase the collected crystal value reaches after
  // AppController::LAST_PLAYED_LEVEL.
  [[nodiscard]] bool IsFathershipUpgradeAvailable() const;
  [[nodiscard]] bool CheckIfLevelIsMilestone(std::string_view level) const;
  // The story dialog after `level`: the constant "<level in lower case>_dialog", truncated;
  // 0 when there is none.
  [[nodiscard]] int32_t CheckForDialog(std::string_view level) const;

  // Time scale 0 and the audio listener paused; a running shield vibration is cancelled.
  void PauseGame() const;
  // Time scale 1 and the audio listener resumed; the shield vibration starts again while the
  // shield is on.
  void ResumeGame() const;
};

}  // namespace game
