#pragma once
// A creature's bullet. For now only what the shooter gives it; a spawned bullet stays where it is.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class EntityBullet : public eng::Behaviour {
 public:
  // Flight speed, units per second.
  float speed = 2.f;
  // Health taken from the ship per hit.
  float damage = 15.f;
  ENG_STORED(EntityBullet, eng::Behaviour, speed, damage)
};

}  // namespace game
