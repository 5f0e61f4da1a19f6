#pragma once
// An item that flies into the ship (the mothership's help drops): it homes in every late frame
// step, becomes collectable within 0.2 units of the ship, and passes through whatever it hits
// on the way.
#include "core/BaseBehaviour.h"

namespace game {

class MoveItemToDuze final : public vexa::BaseBehaviour {
 protected:
  void LateTick() override;
  void OnHitBegin(const eng::Hit2D& hit) override;
};

}  // namespace game
