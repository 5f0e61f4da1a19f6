#pragma once
// The laser gun's upgrade table: fire gap, stamina per shot and bolt damage by hangar level.
// Levels come from the saved progress, which a hand-edited or damaged file can put outside the
// hangar's 0..5; they are clamped here so no gap, cost or damage leaves the table (5 / (6 − L)
// would divide by zero at 6 and turn negative above it).
#include <cstdint>

namespace game {

struct LaserGunLevels {
  static constexpr int32_t kMaxLevel = 5;

  [[nodiscard]] static int32_t Clamp(int32_t level);

  // Milliseconds between shots: (6 − L) × 100, 500 at level 0.
  [[nodiscard]] static float FireGapMs(int32_t level);
  // Stamina one shot costs: max(0, (5 − L) / 10).
  [[nodiscard]] static float StaminaPerShot(int32_t level);
  // Damage of one bolt: 5 / (6 − L), the level being at least 1.
  [[nodiscard]] static float BoltDamage(int32_t level);

  // The same for the saved upgrades; owning the spider-drone gun counts as fire rate and fire
  // power 5 and power source 0.
  [[nodiscard]] static float CurrentFireGapMs();
  [[nodiscard]] static float CurrentStaminaPerShot();
  [[nodiscard]] static float CurrentBoltDamage();
};

}  // namespace game
