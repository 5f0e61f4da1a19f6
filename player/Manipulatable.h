#pragma once
// Marks an object the gravity beam, the shrink beam or the claw may take. For now only the
// beam's end point and the ready indicator the level manager makes.
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"

namespace game {

class Manipulatable final : public eng::Behaviour {
 public:
  // Where a beam ends on the object (else the object's own position).
  eng::Ref<eng::Transform> GravityGlowPosition;
  // Shown while a beam weapon is drawn; made by the level manager at the level start.
  eng::Ref<eng::SceneObject> GravityReadyIndicator;
  ENG_STORED(Manipulatable, eng::Behaviour, GravityGlowPosition, GravityReadyIndicator)
};

}  // namespace game
