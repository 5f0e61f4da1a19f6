#pragma once
#include <cstdint>

namespace game {

// The ship's weapons; the current one is WeaponController::currentWeapon.
enum class Weapons : int32_t {
  UnEquipped = 0,
  Gravity = 1,
  Smaller = 2,
  Laser = 3,
  Sonic = 4,
  Bomb = 5,
  Shield = 6,
  Changing = 7,
  Off = 8,
};

}  // namespace game
