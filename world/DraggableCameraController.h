#pragma once
// The home screen's orbiting camera: while allowed, it turns about its own up axis around the
// home screen's pivot, following the held pointer's horizontal movement, else slowly by itself.
#include "core/BaseBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "screens/HomeGUIController.h"

namespace game {

class DraggableCameraController final : public vexa::BaseBehaviour {
 public:
  float speed = 3.5f;  // degrees per unit of the "Mouse X" axis
  // Set by the fathership upgrade panel, cleared by the home screen's Continue.
  bool canRotate = false;
  // The pose to come back to, stored by the fathership upgrade panel.
  eng::Vector3 startTransPos{};
  eng::Quaternion startTransRot = eng::Quaternion::identity;
  float X = 0.f;                                  // not read
  float Y = 0.f;                                  // not read
  eng::Ref<HomeGUIController> homeGUIController;  // found when the camera starts

  ENG_STORED(DraggableCameraController, vexa::BaseBehaviour, speed, canRotate, startTransPos, startTransRot,
             X, Y, homeGUIController)

 protected:
  void OnStarted() override;
  void Tick() override;
};

}  // namespace game
