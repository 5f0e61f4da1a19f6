#pragma once
// The level camera's field-of-view controller. For now only the boss-fight switch.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class FoVController final : public eng::Behaviour {
 public:
  // Set by the level manager and the bosses.
  bool isBossFight = false;
  ENG_STORED(FoVController, eng::Behaviour, isBossFight)
};

}  // namespace game
