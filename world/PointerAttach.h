#pragma once
// The HUD pointer of a crystal, attached by the level manager at the level start; the level
// manager keeps its target on the crystal and the ship removes it on collection.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"
#include "screens/MineralPointer.h"

namespace game {

class PointerAttach final : public eng::Behaviour {
 public:
  std::shared_ptr<MineralPointer::MineralPoint> MineralPointerSceneObject;
};

}  // namespace game
