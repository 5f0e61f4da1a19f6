#pragma once
// Receives an animation event of the ship's animator: the weapon is ready, automatic aim may
// shoot again (the weapon take-off state clears it, see WeaponTakeOffController).
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"

namespace game {

class AnimationHelper final : public eng::Behaviour {
 public:
  ENG_INVOKABLE(AnimationHelper, eng::Behaviour, EnableAutoShoot)

  void EnableAutoShoot();
};

}  // namespace game
