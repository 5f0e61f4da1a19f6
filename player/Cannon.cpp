/*
 * Fires one bolt from the tube: sound first, then the checks, so a cannon without template or tube
 * is still heard.
 */
#include "player/Cannon.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "player/Ufo_Laser.h"
#include "world/Sounds.h"

namespace game {

void Cannon::Shoot() {
  eng::AudioManager::Current().PlaySound(ToClip(Sounds::duze_laser_shot), transform());
  if (!Bullet || !Tube) {
    eng::Log::Warning("Cannon: no bolt template or tube to shoot from", this);
    return;
  }
  // Flattened to z 0, whatever depth the tube is drawn at.
  eng::Vector3 at = Tube->transform()->position();
  at.z = 0.f;
  auto bolt = world().Instantiate(Bullet, at, Tube->transform()->rotation());
  if (!bolt) return;
  // A bolt without an Ufo_Laser still appears, just without the flag.
  if (auto laser = bolt->GetComponent<Ufo_Laser>()) laser->canDamageDuze = true;
}

}  // namespace game
