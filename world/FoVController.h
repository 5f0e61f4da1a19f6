#pragma once
// The level camera's field of view: wide while the ship shoots or a boss fight is on, a little
// wider while the ship speeds up, back to the base view when it slows or stops. Runs after every
// frame's updates and keeps the background picture covering the widened view.
#include "core/BaseBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"

namespace game {

class FoVController final : public vexa::BaseBehaviour {
 public:
  float player_speed = 0.f;  // the ship's speed this frame (metres per second)
  float last_speed = 0.f;    // and the previous frame's
  float currentFov = 0.f;    // degrees, vertical
  float desiredFov = 0.f;
  bool isBossFight = false;  // set by the level manager and the bosses
  // Takes the place of both cameras below when set.
  eng::Ref<eng::Camera> ExtCameraToChange;
  float zoomStep = 3.f;  // degrees per second
  eng::Vector3 prevPos{};
  eng::Vector3 currVel{};
  eng::Ref<eng::Camera> CameraToChange;      // gets the orthographic size
  eng::Ref<eng::Camera> CameraMainToChange;  // gets the field of view

  ENG_STORED(FoVController, vexa::BaseBehaviour, player_speed, last_speed, currentFov, desiredFov,
             isBossFight, ExtCameraToChange, zoomStep, prevPos, currVel, CameraToChange, CameraMainToChange)

  // Measures the ship's velocity over each frame into `currVel` (metres per second). Nothing
  // starts it; it runs until its host goes away.
  [[nodiscard]] eng::Routine CalcVelocity();

 protected:
  void OnStarted() override;
  void LateTick() override;
};

}  // namespace game
