/*
 * Moves the camera so that the ship settles at a chosen viewport point. OnStarted seeds
 * cachedPosition from the transform; then each tick CalculateTargetPosition gives the world point
 * to frame, and UpdateCachedTransform damps the gap between it and what the viewport point shows
 * now. cachedPosition and the three velocities carry over between frames, which keeps the motion
 * continuous.
 */
#include "world/MainCamera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "loadinghandler/GameManager.h"
#include "player/Duze.h"

namespace game {

namespace {
constexpr float kRayRise = 100.f;   // the floor and ceiling rays start this far off the camera
constexpr float kClearance = 0.3f;  // share of the view height kept clear of them
constexpr float kReferenceAspect = 1.777777f;
}  // namespace

void MainCamera::OnStarted() {
  VexaSingleton<MainCamera>::OnStarted();
  cachedPosition = cachedTransform()->position();
  SetCameraMode(CameraModeEnum::Left);
  Move();
}

void MainCamera::Tick() { Move(); }

void MainCamera::SetCameraMode(CameraModeEnum mode) {
  // z is only a placeholder here: UpdateCachedTransform sets it before each use.
  viewPortDelta = eng::Vector3(mode == CameraModeEnum::Left ? 0.7f : 0.5f, 0.5f, 0.f);
  m_cameraMode = mode;
}

float MainCamera::realTargetZ() const {
  const eng::Camera* camera = ViewCamera();
  const float aspect = camera ? camera->aspect() : 0.f;
  if (!(aspect > 0.f) || !std::isfinite(aspect)) return targetZ;
  // A wider view moves nearer, which keeps the visible width: aspect 2 gives -350 * 1.777777 / 2,
  // about -311.
  return targetZ * kReferenceAspect / aspect;
}

eng::Vector3 MainCamera::CalculateTargetPosition() const {
  // Without a ship there is nothing to aim at (asking for one would make one).
  if (!Duze::Initialized()) return cachedPosition;
  const eng::Vector3 ship = Duze::Instance()->GetPosition();
  const eng::Camera* camera = ViewCamera();
  if (!camera) return ship;
  const eng::Vector3 eye = camera->transform()->position();
  // Height of the view at the plane z = 0, positive while the camera sits at negative z: z -350
  // with a 60 degree field gives about 404, so the clearance is about 121.
  const float viewHeight = -2.f * eye.z * eng::Mathf::Tan(camera->fieldOfView * 0.5f * eng::Mathf::Deg2Rad);
  float y = ship.y;
  if (const eng::RaycastHit2D above = eng::Physics2D::Raycast({eye.x, eye.y + kRayRise}, {0.f, -1.f}))
    y = eng::Mathf::Min(ship.y, above.point.y - kClearance * viewHeight);
  // The lower bound is applied last, to the already capped y, so it wins where the gap is under
  // 0.6 view heights.
  if (const eng::RaycastHit2D below = eng::Physics2D::Raycast({eye.x, eye.y - kRayRise}, {0.f, 1.f}))
    y = eng::Mathf::Max(y, below.point.y + kClearance * viewHeight);
  return {ship.x, y, ship.z};
}

void MainCamera::UpdateCachedTransform(eng::Vector3 target) {
  const eng::Camera* camera = ViewCamera();
  // Before the game manager starts the scale is 0: a smoothing time from it would be endless.
  if (!camera || !(vexa::GameManager::pausedTimeScale > 0.f)) return;
  const float frameTime = eng::Time::deltaTime();
  // At 60 frames per second and scale 1 this is 15 / 60 = 0.25 s; y takes twice that.
  const float smoothTime = 15.f * frameTime / vexa::GameManager::pausedTimeScale;
  viewPortDelta.z = realTargetZ() * zoomScalar;
  const eng::Vector3 seen = camera->ViewportToWorldPoint(viewPortDelta);
  // The goal is the current position plus the gap, since the camera must shift by as much as the
  // seen point misses the target.
  cachedPosition.x = eng::Mathf::SmoothDamp(cachedPosition.x, cachedPosition.x + (target.x - seen.x),
                                            velocityX, smoothTime, eng::Mathf::Infinity, frameTime);
  cachedPosition.y = eng::Mathf::SmoothDamp(cachedPosition.y, cachedPosition.y + (target.y - seen.y),
                                            velocityY, 2.f * smoothTime, eng::Mathf::Infinity, frameTime);
  cachedPosition.z = eng::Mathf::SmoothDamp(cachedPosition.z, viewPortDelta.z, velocityZ, smoothTime,
                                            eng::Mathf::Infinity, frameTime);
  cachedTransform()->SetPosition(cachedPosition);
}

eng::Camera* MainCamera::ViewCamera() const {
  if (const eng::Ref<eng::Camera> own = GetComponent<eng::Camera>()) return own.get();
  return eng::Camera::main().get();
}

void MainCamera::Move() {
  if (Duze::Initialized()) UpdateCachedTransform(CalculateTargetPosition());
}

}  // namespace game
