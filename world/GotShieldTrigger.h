#pragma once
// A trigger area that grants the ship the shield ability on every entry.
#include "core/BaseBehaviour.h"

namespace game {

class GotShieldTrigger final : public vexa::BaseBehaviour {
 protected:
  void OnOverlapBegin(const eng::Overlap2D& other) override;
};

}  // namespace game
