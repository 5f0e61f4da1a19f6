// The ship's flight: input to velocity, the beam-held objects, the tilt targets and the ceiling
// kept over the ground below.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainPath2D.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "player/GrabController.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/GroundDistanceHelper.h"

namespace game {

namespace {

// A stick value that is not a number moves nothing (a body refuses a non-finite velocity).
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.f; }

// Height of the ceiling over the ground hit below the ship, and the extra room of the level's
// first ceiling.
constexpr float kCeilingOverGround = 3.5f;
constexpr float kFirstCeilingRoom = 1.7f;

}  // namespace

// Turns the last commanded velocity into the two angles that SteadyRotation eases toward. Clamping
// the sideways part caps the lean whatever the top speed: with duzeVelocity.x at 3, lean is -1 and
// FaceAngle becomes -45 in free flight, -5 while moving an item and -0.1 while shooting.
void Duze::UpdateRotationTargets() {
  if (!playerBody) return;
  const float lean = eng::Mathf::Clamp(-duzeVelocity.x, -1.f, 1.f);
  if (isMovingItem) {
    FaceAngle = lean * 5.f;
  } else if (inShootingState) {
    FaceAngle = lean * 0.1f;
  } else {
    FaceAngle = lean * 45.f;
  }
  // Despite its name this force holds the full velocity from MovePlayer, so the angle grows with
  // speed and is not clamped: 4 upward gives 20 degrees.
  RotationAngle = CurrentNormalizedForce.y * 5.f;
}

void Duze::SteadyRotation() {
  // Shots and the intro flight aim and turn the ship themselves.
  if (isShooting || IsPlayingIntroMove) return;
  // The step follows frame time, so a frame of 1/60 s closes about 0.15 of the remaining gap, both
  // for the spin and for the angle.
  const float step = 9.f * eng::Time::deltaTime();
  if (playerBody) playerBody->SetAngularVelocity(eng::Mathf::Lerp(playerBody->angularVelocity(), 0.f, step));
  eng::Transform* ship = transform();
  ship->SetRotation(
      eng::Quaternion::Slerp(ship->rotation(), eng::Quaternion::Euler(0.f, FaceAngle, RotationAngle), step));
}

// The first stick present wins, in the order fixed, floating, dynamic, even when it is centred.
// With no stick at all UpdateMovement is not called and the body keeps its last velocity.
void Duze::ReadMovementInput() {
  eng::Joystick* stick = nullptr;
  if (_fixedJoystick) {
    stick = _fixedJoystick.get();
  } else if (_floatingJoystick) {
    stick = _floatingJoystick.get();
  } else if (_dynamicJoystick) {
    stick = _dynamicJoystick.get();
  }
  if (stick) UpdateMovement(stick->Horizontal(), stick->Vertical());
}

void Duze::UpdateMovement(float horizontal, float vertical) {
  if (isDead || isCubed || StopDuzeMovement) return;
  if (isMovingItem) {
    // With an item in tow the stick counts only while the grab is detected. Returning here leaves
    // the last velocity in place, it does not stop the ship.
    const auto grab = GetComponent<GrabController>();
    if (!grab || !grab->grabDetected) return;
  }
  // A beam-held object takes the stick instead of the ship, and resizing goes before moving when
  // both objects are set. With neither set, the beam leaves steering as usual.
  if (isUsingBeam) {
    if (ScaleObject) {
      ChangeSize(ScaleObject, horizontal, vertical);
      return;
    }
    if (GravityObject) {
      if (isGravityObjectBouncing) {
        // During a bounce the stick works in reverse at double strength, so 0.5 to the right moves
        // the object as -1 would. StopGravityObjectBounce is scheduled by name, so renaming it
        // must change this string too.
        MoveObject(GravityObject, -2.f * horizontal, -2.f * vertical);
        Invoke("StopGravityObjectBounce", 0.25f);
      } else {
        MoveObject(GravityObject, horizontal, vertical);
      }
      return;
    }
  }
  MovePlayer(horizontal, vertical, false);
}

void Duze::StopGravityObjectBounce() { isGravityObjectBouncing = false; }

void Duze::MovePlayer(float horizontal, float vertical, bool isIntroMovement) {
  if (!playerBody || isBouncing || (!isIntroMovement && IsPlayingIntroMove)) return;
  // An intro call leaves the flag set, and the guard above then turns ordinary calls away, so this
  // line never takes it from true to false.
  IsPlayingIntroMove = isIntroMovement;

  float topSpeed = DuzeDataController::GetMaxSpeed();
  // Low energy is tested first, so its crawl speed also holds while shooting or moving an item.
  if (isEnergyRunningOut) {
    topSpeed = 0.5f;
  } else if (isMovingItem || inShootingState) {
    topSpeed = DuzeDataController::GetMaxSpeedForShootingState();
  }

  eng::Vector2 input{FiniteOrZero(horizontal), FiniteOrZero(vertical)};
  if (allowUpDownOnly) input.x = 0.f;
  if (allowLeftRightOnly) input.y = 0.f;
  // Stored before the shooting threshold below, so a light push still shows here while the
  // velocity is zero. MoveObject writes the same field with a different meaning, the offset to the
  // held object.
  JoystickMove = input * 1.35f;

  // Aiming while shooting needs a firm push before the ship moves.
  eng::Vector2 velocity = input * topSpeed;
  // Each axis is tested alone: (0.6, 0.6) holds still although its length is about 0.85, while
  // (0.7, 0) moves.
  if (inShootingState && std::fabs(input.x) < 0.7f && std::fabs(input.y) < 0.7f)
    velocity = eng::Vector2::zero;

  CurrentNormalizedForce = eng::Vector3(velocity.x, velocity.y, 0.f);
  duzeVelocity = velocity;
  playerBody->SetVelocity(velocity);

  duzeEngineSound.SetPitch(1.f + velocity.magnitude() / 10.f);

  // Idle goes by the stick and not the velocity, so a push too light to move a shooting ship still
  // keeps it out of idle.
  isIdle = input == eng::Vector2::zero && !isShootWithTap && !isAutoShootActive;
  if (duzeAnimator) duzeAnimator->SetBool("CanEnterIdleState", isIdle);
}

void Duze::StopMovement() {
  StopDuzeMovement = true;
  // The intro form is used because an ordinary call would be refused during the intro flight. A
  // bouncing ship refuses both, which is why the force is also cleared directly below.
  MovePlayer(0.f, 0.f, true);
  CurrentNormalizedForce = eng::Vector3::zero;
  // A stick still held would go on steering once control comes back.
  eng::PointerEventData release(eng::EventSystem::current());
  for (eng::Joystick* stick : {static_cast<eng::Joystick*>(_fixedJoystick.get()),
                               static_cast<eng::Joystick*>(_floatingJoystick.get()),
                               static_cast<eng::Joystick*>(_dynamicJoystick.get()),
                               static_cast<eng::Joystick*>(_dynamicShootJoystick.get())}) {
    if (stick) stick->OnPointerUp(release);
  }
}

void Duze::MoveObject(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical) {
  if (!gameObject) return;
  horizontal = FiniteOrZero(horizontal);
  vertical = FiniteOrZero(vertical);
  if (horizontal == 0.f && vertical == 0.f) return;
  eng::Transform* held = gameObject->transform();
  const eng::Vector3 local = held->localPosition();
  // The shift is per call and not per second: a full push moves the object 0.025 each time. Depth
  // is pinned at -0.4 on every move.
  held->SetLocalPosition({local.x + horizontal / 40.f, local.y + vertical / 40.f, -0.4f});
  // Gravity would pull against the beam; nothing in this method turns it back on.
  if (const auto body = gameObject->GetComponent<eng::Rigidbody2D>()) body->SetGravityScale(0.f);
  const eng::Vector3 offset = held->localPosition() - transform()->localPosition();
  JoystickMove = {offset.x, offset.y};
}

void Duze::ChangeSize(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical) {
  (void)horizontal;  // the shrink beam sizes by the vertical stick only
  if (!gameObject || vertical == 0.f || !std::isfinite(vertical)) return;
  // Size comes from the current stick alone and does not build up: -0.5 gives 0.5, -1 gives 0 and
  // is raised to 0.1, and any upward push ends at 1.
  const float scale = eng::Mathf::Clamp(vertical < 0.f ? vertical + 1.f : 3.f * vertical + 1.f, 0.1f, 1.f);
  eng::Transform* held = gameObject->transform();
  held->SetLocalScale({scale, scale, 0.f});
  // Keep the object's visible centre where the beam caught it.
  const auto renderer = gameObject->GetComponent<eng::Renderer>();
  if (!renderer) return;
  // Bounds must be read after the new scale is set, since scaling can move the centre. If it slid
  // from 2.0 to 1.8, the object is moved back by 0.2.
  const eng::Vector3 centre = renderer->bounds().center;
  const eng::Vector3 local = held->localPosition();
  held->SetLocalPosition(
      {local.x + ScaleObjectCenter.x - centre.x, local.y + ScaleObjectCenter.y - centre.y, -0.4f});
}

void Duze::CheckGroundDistance() {
  eng::Transform* ship = transform();
  const eng::Vector3 position = ship->position();
  const eng::Vector3 scale = ship->localScale();
  const eng::RaycastHit2D hit =
      eng::Physics2D::Raycast({position.x, position.y}, eng::Vector2(0.f, -scale.y));
  if (!hit || !hit.sceneObject) return;
  // Other things under the ship, such as loose objects, must not shift the ceiling, so only hits
  // carrying one of these two components count.
  if (!hit.sceneObject->GetComponent<eng::TerrainPath2D>() &&
      !hit.sceneObject->GetComponent<GroundDistanceHelper>())
    return;

  const float boundMax = hit.point.y + kCeilingOverGround;
  // The first ground measured fixes the default ceiling for good: ground at 0 gives a boundMax of
  // 3.5 and a default of 5.2. This comes before the Boundaries check, so it is kept even if that
  // component is absent.
  if (!defBoundMeasured_) {
    defBoundMax = boundMax + kFirstCeilingRoom;
    defBoundMeasured_ = true;
  }
  const auto bounds = GetComponent<Boundaries>();
  if (!bounds) return;
  float ceiling = 0.f;
  // Higher ground raises the ceiling at once: with maxY at 5.2, ground at 3 lifts it to 6.5. It
  // drops back to the default only when the ship is already at or below that height, so a ship
  // flying higher is not cut off. In other cases nothing changes.
  if (boundMax > bounds->maxY) {
    ceiling = boundMax;
  } else if (position.y <= defBoundMax && boundMax <= defBoundMax) {
    ceiling = defBoundMax;
  } else {
    return;
  }
  bounds->maxY = ceiling;
  if (!gameHandlerGo) return;
  eng::Ref<CameraFollow> camera = gameHandlerGo->cameraFollow;
  if (!camera && gameHandlerGo->MainCamera) camera = gameHandlerGo->MainCamera->GetComponent<CameraFollow>();
  if (!camera) return;
  // The camera stops 2 below the ship's ceiling, so a ceiling of 5.2 gives 3.2.
  camera->maxY = ceiling - 2.f;
  camera->minY = -8.f;
  SetBoundaries(camera->maxY, camera->minY);
}

void Duze::SetBoundaries(float setMinY, float setMaxY) {
  minY = setMinY;
  maxY = setMaxY;
}

eng::Vector2 Duze::GetBoundaries() const { return {minY, maxY}; }

}  // namespace game
