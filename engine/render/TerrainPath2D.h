#pragma once
// eng::TerrainPath2D: the path of a piece of level ground (points in the object's local space,
// in order). Drawing and colliders are the level's; game code only tests for its presence
// (the ship's ground ray).
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class TerrainPath2D final : public Behaviour {
 public:
  std::vector<Vector2> points;
  bool closed = false;
  ENG_STORED(TerrainPath2D, Behaviour, points, closed)
};

}  // namespace eng
