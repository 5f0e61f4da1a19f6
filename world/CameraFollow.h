#pragma once
// The level camera's follow component. For now only the fields the level manager and the
// ship set.
#include "engine/content/HandleType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"

namespace game {

class CameraFollow final : public eng::Behaviour {
 public:
  // Share of the remaining distance covered per physics step.
  float smoothSpeed = 0.125f;
  // Added to the followed point.
  eng::Vector3 offset{0.f, 0.f, -20.f};
  bool canFollowPlayer = false;
  eng::Ref<eng::Transform> CameraTarget;
  // Limits of the followed point (offset included).
  float minY = -6.f;
  float maxY = 2.f;
  float minX = -1.f;
  float maxX = 11114.f;
  ENG_STORED(CameraFollow, eng::Behaviour, smoothSpeed, offset, canFollowPlayer, CameraTarget, minY, maxY,
             minX, maxX)
};

}  // namespace game
