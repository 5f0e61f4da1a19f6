#pragma once
// Marks a level's tile map; the global state takes it out of the scene (GameControl::LoadMap).
#include <cstdint>

#include "core/BaseBehaviour.h"

namespace game {

class TileMap final : public vexa::BaseBehaviour {
 public:
  // Layer mask of the ground layer (bit 10).
  static constexpr int32_t LAYER_GROUND = 1024;
  // Read by nothing.
  float AmbientSpeed = 0.f;
  // The map found in the scene.
  static inline eng::Ref<TileMap> currentMap;

  static void ResetForTests() { currentMap = nullptr; }

  ENG_STORED(TileMap, vexa::BaseBehaviour, AmbientSpeed)
};

}  // namespace game
