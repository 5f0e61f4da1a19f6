/*
 * Moves a bolt each frame and settles what ends it. A trigger overlap only removes the bolt; a hit
 * goes through the friendly check, then Damage, then the explosion, and removes the bolt last. The
 * check and the explosion look at the bolt's own tag, which ShootController sets on the ship's
 * shots as it spawns them, so a changed tag there changes both.
 */
#include "player/Ufo_Laser.h"

#include <algorithm>

#include "core/LayerHelper.h"
#include "creatures/DesertWormMediumController.h"
#include "creatures/EntityBossSmallPartController.h"
#include "creatures/EntityController.h"
#include "creatures/WaspQueenPartController.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/Contacts2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "player/Duze.h"
#include "player/LaserGunLevels.h"
#include "world/Destroyable.h"
#include "world/Sounds.h"

namespace game {

void Ufo_Laser::OnStarted() {
  // A bolt that meets nothing goes after five seconds, about 10 units at speed 2.
  eng::Object::Destroy(sceneObject(), kLifetime);
  eng::AudioManager::Current().PlaySound(ToClip(Sounds::duze_laser_shot), transform());
}

void Ufo_Laser::Tick() {
  transform()->Translate(eng::Vector3::right * (speed * eng::Time::deltaTime()), eng::Space::Self);
}

bool Ufo_Laser::Ignores(const std::string& tag) const {
  return std::find(IgnoreCollision.begin(), IgnoreCollision.end(), tag) != IgnoreCollision.end();
}

void Ufo_Laser::OnOverlapBegin(const eng::Overlap2D& other) {
  if (Ignores(other.tag())) return;
  eng::Object::Destroy(sceneObject());
}

bool Ufo_Laser::IsFriendlyContact(const eng::Hit2D& hit) const {
  const std::string& otherTag = hit.tag();
  const bool laser = CompareTag("Laser");
  if (laser && hit.sceneObject && vexa::LayerHelper::LayerToName(hit.sceneObject->layer()) == "Player")
    return true;
  if (laser && otherTag == "Laser") return true;
  return Ignores(otherTag);
}

void Ufo_Laser::Damage(const eng::Hit2D& hit) const {
  const eng::Ref<eng::SceneObject>& other = hit.sceneObject;
  if (!other) return;
  // Read at the moment of the hit, so an upgrade applies to bolts already in flight.
  const float d = LaserGunLevels::CurrentBoltDamage();
  if (canDamageDuze) {
    if (auto duze = other->GetComponent<Duze>()) {
      duze->ChangeHealth(kDamageToDuze, 0.f, false, "normal", false);
      return;
    }
  }
  if (auto creature = other->GetComponent<EntityController>()) {
    if (creature->CurrentEntityType == EntityController::EntityType::Wasp)
      creature->RemoveMutationAndStopAttack();
    else
      creature->ChangeHealth(d, eng::Vector3(hit.point.x, hit.point.y, 0.f));
  } else if (auto destroyable = other->GetComponent<Destroyable>()) {
    // Destroyable is given the damage as a negative change, while creatures and boss parts get it
    // as a positive number.
    destroyable->ChangeHealth(-d);
  } else if (other->CompareTag("Enemy")) {
    // The first component found takes the damage; an Enemy with none of these three takes nothing.
    if (auto part = other->GetComponent<EntityBossSmallPartController>())
      part->ChangeHealth(d);
    else if (auto queenPart = other->GetComponent<WaspQueenPartController>())
      queenPart->ChangeHealth(d);
    else if (auto worm = other->GetComponent<DesertWormMediumController>())
      worm->ChangeHealth(d);
  }
}

void Ufo_Laser::OnHitBegin(const eng::Hit2D& hit) {
  // A cannon's bolt skips this check, so the ignored tags do not hold it back.
  if (!canDamageDuze && IsFriendlyContact(hit)) return;
  Damage(hit);
  if (CompareTag("Laser")) {
    // A missing template costs only the explosion; the bolt still goes.
    if (auto explosion = world().LoadTemplate("Explosion01")) {
      auto copy = world().Instantiate(explosion);
      if (copy) copy->transform()->SetPosition(eng::Vector3(hit.point.x, hit.point.y, 0.f));
    }
  }
  eng::Object::Destroy(sceneObject());
}

}  // namespace game
