#include "world/Boundaries.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

void Boundaries::LateTick() {
  eng::Transform& object = *cachedTransform();
  const eng::Vector3 position = object.position();
  if (UseCurrentScreenBounds) {
    const eng::Ref<eng::Camera> camera = eng::Camera::main();
    if (!camera) return;
    eng::Vector3 viewport = camera->WorldToViewportPoint(position);
    const eng::Vector3 clamped(eng::Mathf::Clamp01(viewport.x), eng::Mathf::Clamp01(viewport.y), viewport.z);
    // An object already on screen is left alone: the round trip through the view would only
    // add rounding to its position.
    if (clamped.ExactlyEquals(viewport)) return;
    object.SetPosition(camera->ViewportToWorldPoint(clamped));
    return;
  }
  const eng::Vector3 clamped(eng::Mathf::Clamp(position.x, minX, maxX),
                             eng::Mathf::Clamp(position.y, minY, maxY), position.z);
  if (!clamped.ExactlyEquals(position)) object.SetPosition(clamped);
}

}  // namespace game
