#pragma once
// A part of the wasp queen's body. For now only the damage the ship's laser bolt deals, recorded.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class WaspQueenPartController : public eng::Behaviour {
 public:
  // Every ChangeHealth value so far, in order.
  std::vector<float> healthChanges;
  void ChangeHealth(float value) { healthChanges.push_back(value); }
};

}  // namespace game
