#pragma once
// The ship's unlockable abilities; each maps to one flag of the saved progress.
#include <cstdint>

namespace game {

enum class AbilityTypes : int32_t {
  MineralSensors = 0,
  SmallerGun = 1,
  GravityGun = 2,
  LaserGun = 3,
  SonicGun = 4,
  Shield = 5,
  SpiderDroneGun = 6,
};

}  // namespace game
