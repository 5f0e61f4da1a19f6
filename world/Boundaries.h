#pragma once
// The ship's position clamp. For now only its fields.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class Boundaries final : public eng::Behaviour {
 public:
  bool UseCurrentScreenBounds = false;
  float minY = -8.f;
  float maxY = 4.f;
  float minX = -9999.f;
  float maxX = 9999.f;
  ENG_STORED(Boundaries, eng::Behaviour, UseCurrentScreenBounds, minY, maxY, minX, maxX)
};

}  // namespace game
