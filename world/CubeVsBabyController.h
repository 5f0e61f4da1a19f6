#pragma once
// The cube-and-baby scene object. For now only the conversation the guarding cube's death
// starts, recorded.
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class CubeVsBabyController final : public eng::Behaviour {
 public:
  // Calls of StartConversationWithDuze so far.
  int32_t startConversationCalls = 0;

  // The guarding cube has died: the squidblob conversation begins.
  void StartConversationWithDuze() { ++startConversationCalls; }
};

}  // namespace game
