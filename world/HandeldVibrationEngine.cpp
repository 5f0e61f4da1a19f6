/*
 * Answers both kinds of request with the same plain device vibration, ignoring pattern,
 * amplitudes, repeat and length.
 */
#include "world/HandeldVibrationEngine.h"

#include "engine/services/Handheld.h"

namespace game {

void HandeldVibrationEngine::Vibrate(const std::vector<int64_t>&, const std::vector<int32_t>&, int32_t) {
  eng::Handheld::Vibrate();
}

void HandeldVibrationEngine::Vibrate(int64_t, int32_t) { eng::Handheld::Vibrate(); }

}  // namespace game
