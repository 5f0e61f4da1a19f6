#pragma once
// The weapon button's controller. For now only the laser draw the level manager asks for.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class WeaponController final : public eng::Behaviour {
 public:
  // Calls of PullLaserGun so far.
  int pullLaserGunCalls = 0;

  // Draws the laser gun (the end-game level starts with it in hand); does nothing yet.
  void PullLaserGun() { ++pullLaserGunCalls; }
};

}  // namespace game
