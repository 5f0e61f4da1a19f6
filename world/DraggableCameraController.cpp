/*
 * Turns the camera around the home screen's pivot each frame, once another component has set
 * canRotate. The start step finds the home screen and clears the flag, so a stored true does not
 * last.
 */
#include "world/DraggableCameraController.h"

#include "engine/platform/Input.h"
#include "engine/scene/World.h"
#include "screens/HomeGUIController.h"

namespace game {

namespace {
constexpr float kIdleTurn = -0.005f;  // share of `speed` turned per frame with no pointer held
}  // namespace

void DraggableCameraController::OnStarted() {
  homeGUIController = eng::World::Require().FindObjectOfType<HomeGUIController>();
  canRotate = false;
}

void DraggableCameraController::Tick() {
  if (!canRotate || !homeGUIController || !homeGUIController->RotateCameraPos) return;
  const bool held = eng::Input::GetMouseButton(0) || eng::Input::touchCount() > 0;
  // At speed 3.5, an axis value of 2 turns -7 degrees, and idling turns -0.0175 degrees a frame,
  // whatever the frame's length.
  const float angle = held ? speed * -eng::Input::GetAxis("Mouse X") : speed * kIdleTurn;
  eng::Transform& camera = *cachedTransform();
  camera.RotateAround(homeGUIController->RotateCameraPos->transform()->position(), camera.up(), angle);
}

}  // namespace game
