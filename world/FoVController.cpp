#include "world/FoVController.h"

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Time.h"
#include "player/Duze.h"
#include "world/CameraFollow.h"

namespace game {

namespace {

constexpr float kNarrowAspect = 1.7f;
constexpr float kWideViewOrthographicSize = 2.1f;

// Screens narrower than 16:9 (4:3 and the like) get the larger angle of each pair.
bool NarrowScreen() {
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  return camera && camera->aspect() < kNarrowAspect;
}

// The ship, when the level has one (asking for a missing one would make one).
Duze* Ship() { return Duze::Initialized() ? Duze::Instance().get() : nullptr; }

}  // namespace

void FoVController::OnStarted() {
  currentFov = desiredFov = NarrowScreen() ? 28.f : 20.f;
  if (ExtCameraToChange) {
    CameraToChange = ExtCameraToChange;
    CameraMainToChange = ExtCameraToChange;
    return;
  }
  const std::vector<eng::Ref<eng::Camera>> cameras = eng::Camera::allCameras();
  CameraToChange = cameras.empty() ? nullptr : cameras.front();
  CameraMainToChange = eng::Camera::main();
}

void FoVController::LateTick() {
  Duze* ship = Ship();
  player_speed = ship && ship->playerBody ? ship->playerBody->velocity().magnitude() : 0.f;
  const bool narrow = NarrowScreen();
  if (ship && ship->inShootingState) {
    desiredFov = narrow ? 32.f : 24.f;
    zoomStep = 5.f;
    if (CameraToChange) CameraToChange->orthographicSize = kWideViewOrthographicSize;
  } else if (isBossFight) {
    desiredFov = narrow ? 38.f : 30.f;
    zoomStep = 5.f;
    if (CameraToChange) CameraToChange->orthographicSize = kWideViewOrthographicSize;
  } else if (player_speed < last_speed - 0.1f || player_speed == 0.f) {
    desiredFov = narrow ? 28.f : 20.f;
    zoomStep = 3.f;
  } else if (player_speed > last_speed) {
    desiredFov = narrow ? 30.f : 22.f;
    zoomStep = 3.f;
  }
  last_speed = player_speed;

  currentFov = eng::Mathf::MoveTowards(currentFov, desiredFov, zoomStep * eng::Time::deltaTime());
  if (CameraMainToChange) CameraMainToChange->fieldOfView = currentFov;
  if (const eng::Ref<CameraFollow> follow = GetComponent<CameraFollow>())
    follow->ResizeSpriteToScreen(currentFov / 18.f);
}

eng::Routine FoVController::CalcVelocity() {
  // Held by handle: the host that runs this may outlive the controller.
  const eng::Ref<FoVController> self(this);
  // The headless application is always playing: the loop ends with its host or the controller.
  while (self) {
    Duze* ship = Ship();
    if (ship) self->prevPos = ship->GetPosition();
    co_yield eng::WaitEndOfFrame{};
    if (!self) co_return;
    ship = Ship();
    const float frameTime = eng::Time::deltaTime();
    if (ship && frameTime > 0.f) self->currVel = (ship->GetPosition() - self->prevPos) / frameTime;
  }
}

}  // namespace game
