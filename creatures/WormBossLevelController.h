#pragma once
// The worm level's inside part. For now only its end, recorded.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class WormBossLevelController final : public eng::Behaviour {
 public:
  // The fade speed of every WormFinish call so far.
  std::vector<float> wormFinishCalls;

  // Ends the inside part with a fade of that speed.
  void WormFinish(float fadeSpeed) { wormFinishCalls.push_back(fadeSpeed); }
};

}  // namespace game
