#pragma once
#include <cstdint>

#include "engine/meta/TypeOf.h"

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
ENG_ENUM(Weapons, "Weapons", UnEquipped, Gravity, Smaller, Laser, Sonic, Bomb, Shield, Changing, Off)

}  // namespace game
