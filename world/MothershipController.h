#pragma once
// A level's mothership, as far as the HUD reads it: the point beside it where the in-level
// shop button is drawn.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class MothershipController final : public eng::Behaviour {
 public:
  // Where the in-level shop button is drawn; absent when the mothership has none.
  eng::Ref<eng::Transform> ShopButtonWorldPosition;
  ENG_STORED(MothershipController, eng::Behaviour, ShopButtonWorldPosition)
};

}  // namespace game
