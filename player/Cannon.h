#pragma once
// A stationary cannon: Shoot (bound in the scene to an animation event or a control) fires one
// bolt from the tube that can hurt the ship.
#include "engine/content/HandleType.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Cannon final : public eng::Behaviour {
 public:
  // Bolt template carrying an Ufo_Laser.
  eng::Ref<eng::SceneObject> Bullet;
  // The bolt takes this object's position (z 0) and rotation.
  eng::Ref<eng::SceneObject> Tube;
  ENG_STORED(Cannon, eng::Behaviour, Bullet, Tube)
  ENG_INVOKABLE(Cannon, eng::Behaviour, Shoot)

  void Shoot();
};

}  // namespace game
