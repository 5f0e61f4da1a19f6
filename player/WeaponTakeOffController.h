#pragma once
// State hook of the ship's weapon take-off animation: while the gun is being stowed the
// automatic aim must not shoot (AnimationHelper::EnableAutoShoot allows it again).
#include "engine/scene/Behaviour.h"

namespace game {

class WeaponTakeOffController final : public eng::Behaviour {
 protected:
  void OnAnimStateBegin(const eng::AnimStateEvent& state) override;
};

}  // namespace game
