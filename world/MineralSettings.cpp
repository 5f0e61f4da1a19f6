/*
 * Takes the mineral's body at creation and, once it sleeps, switches it from continuous to the
 * cheaper discrete collision detection; nothing here switches it back.
 */
#include "world/MineralSettings.h"

namespace game {

void MineralSettings::OnCreated() { _rigidbody2D = GetComponent<eng::Rigidbody2D>(); }

void MineralSettings::Tick() {
  if (!_rigidbody2D) return;
  if (_rigidbody2D->collisionDetectionMode() == eng::CollisionDetectionMode2D::Continuous &&
      _rigidbody2D->IsSleeping())
    _rigidbody2D->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Discrete);
}

}  // namespace game
