#pragma once
// The ship's claw. For now only whether a carried item hangs from it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class GrabController final : public eng::Behaviour {
 public:
  // The carried object is attached and hanging; the ship moves while carrying only then.
  bool grabDetected = false;
};

}  // namespace game
