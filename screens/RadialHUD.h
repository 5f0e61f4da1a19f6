#pragma once
// The radial weapon menu opened over the weapon button (made from the spawner's template and
// destroyed when it closes).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class HUDButton;

class RadialHUD final : public eng::Behaviour {
 public:
  // The button the finger last passed over.
  eng::Ref<HUDButton> selected;
};

}  // namespace game
