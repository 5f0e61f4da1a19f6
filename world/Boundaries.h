#pragma once
// Keeps the ship inside the level's limits, or on screen during boss fights. Runs after every
// frame's updates, so it corrects wherever the flight and the contacts left the ship.
#include "core/BaseBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/physics/CapsuleCollider2D.h"

namespace game {

class Boundaries final : public vexa::BaseBehaviour {
 public:
  eng::Ref<eng::CapsuleCollider2D> CapsuleCollider2D;  // not read by the clamp
  // Clamp to the main camera's view instead of the world limits below.
  bool UseCurrentScreenBounds = false;
  // World limits of the object's position (metres).
  float minY = -8.f;
  float maxY = 4.f;
  float minX = -9999.f;
  float maxX = 9999.f;
  // Not read by the clamp.
  eng::Vector2 screenBounds{};
  float objectWidth = 0.f;
  float objectHeight = 0.f;

  ENG_STORED(Boundaries, vexa::BaseBehaviour, CapsuleCollider2D, UseCurrentScreenBounds, minY, maxY, minX,
             maxX, screenBounds, objectWidth, objectHeight)

 protected:
  void LateTick() override;
};

}  // namespace game
