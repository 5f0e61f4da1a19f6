/*
 * Steers an item to the ship in each late step and turns on its capsule collider once it is close.
 * While no ship exists the item stays where it is.
 */
#include "world/MoveItemToDuze.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/Duze.h"

namespace game {

namespace {
constexpr float kSpeed = 1.4f;
constexpr float kTurnFactor = 0.8f;
constexpr float kCollectDistance = 0.2f;
}  // namespace

void MoveItemToDuze::LateTick() {
  if (!Duze::Initialized()) return;
  eng::Transform* ship = Duze::Instance()->transform();
  eng::Transform* own = transform();
  const float dt = eng::Time::deltaTime();
  own->SetPosition(eng::Vector3::MoveTowards(own->position(), ship->position(), kSpeed * dt));
  // Turns by a share of the remaining angle, about 1.3% per frame at 60 frames per second, so the
  // turn slows as it closes, while the move above keeps a constant speed.
  own->SetRotation(eng::Quaternion::Slerp(own->rotation(), ship->rotation(), kTurnFactor * dt));
  if (eng::Vector3::Distance(own->position(), ship->position()) < kCollectDistance) {
    if (const eng::Ref<eng::CapsuleCollider2D> capsule = GetComponent<eng::CapsuleCollider2D>())
      capsule->SetEnabled(true);
  }
}

void MoveItemToDuze::OnHitBegin(const eng::Hit2D& hit) {
  // Contacts with the ship are kept; for other objects the pair of colliders is ignored from the
  // first touch on.
  if (hit.CompareTag("DUZE")) return;
  eng::Physics2D::IgnoreCollision(hit.collider, hit.otherCollider);
}

}  // namespace game
