/*
 * Copies rotation only, so a billboard lies parallel to the view plane rather than pointing at the
 * camera's position.
 */
#include "world/LookToCamera.h"

#include "engine/render/Camera.h"

namespace game {

void LookToCamera::FaceMainCamera(eng::Transform& target) {
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (!camera) return;
  target.SetRotation(camera->transform()->rotation());
}

}  // namespace game
