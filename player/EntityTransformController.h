#pragma once
// The ship's cube form (the pieces cube creatures put on it). For now what the ship calls.
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityTransformController final : public eng::Behaviour {
 public:
  // Shows the cube pieces for the ship's cube resistance (recorded for now).
  void UpdateTransformState() { ++updateTransformStateCalls; }
  // Turns the ship into a cube (recorded for now).
  void EnableCubeDuze() { ++enableCubeDuzeCalls; }

  int32_t updateTransformStateCalls = 0;
  int32_t enableCubeDuzeCalls = 0;
};

}  // namespace game
