#pragma once
// A bias on an automatic-aim target: added to the target's distance when the ship picks the
// closest one, so a smaller priority is preferred. Looked up on the aim point's parent object,
// or on the aim point's own object when it has no parent.
#include "engine/scene/Behaviour.h"

namespace game {

class ASPriority final : public eng::Behaviour {
 public:
  // Without this component a target counts as 100.
  static constexpr float kDefaultPriority = 100.f;

  float priority = kDefaultPriority;
  ENG_STORED(ASPriority, eng::Behaviour, priority)
};

}  // namespace game
