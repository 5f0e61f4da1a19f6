#pragma once
// A vision cone. For now only its reach, which the ship sets.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class FieldOfView : public eng::Behaviour {
 public:
  // Reach of the scan, in units.
  float viewRadius = 0.f;
  ENG_STORED(FieldOfView, eng::Behaviour, viewRadius)
};

}  // namespace game
