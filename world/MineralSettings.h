#pragma once
// The value of a crystal or an ore: its crystal value (summed by the level manager) and its
// robit value (set by the level manager on the ores it spawns).
#include <cstdint>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class MineralSettings final : public eng::Behaviour {
 public:
  int32_t RobitValue = 0;
  int32_t MineralValue = 0;
  // The mineral's body, taken at creation.
  eng::Ref<eng::Rigidbody2D> _rigidbody2D;
  ENG_STORED(MineralSettings, eng::Behaviour, RobitValue, MineralValue)

 protected:
  void OnCreated() override;
  // A mineral at rest no longer needs continuous collision detection.
  void Tick() override;
};

}  // namespace game
