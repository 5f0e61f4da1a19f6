#pragma once
// A self-contained follow camera, used only where a scene carries it: it keeps the ship at a
// chosen point of the view (left third or middle), stays clear of the level's floor and
// ceiling, and moves by critically damped smoothing every frame.
#include <cstdint>

#include "core/VexaSingleton.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
}

namespace game {

class MainCamera final : public vexa::VexaSingleton<MainCamera> {
 public:
  enum class CameraModeEnum : int32_t { Left = 0, Middle = 1 };

  float yVelocity = 0.f;
  eng::Vector3 viewPortDelta{};  // where the ship sits in the view (x, y) and the depth (z)
  float targetZ = -350.f;        // depth at a 16:9 aspect
  float zoomScalar = 1.f;
  eng::Vector3 cachedPosition{};
  float velocityY = 0.f;
  float velocityX = 0.f;
  float velocityZ = 0.f;

  static inline CameraModeEnum prev_cameraMode = CameraModeEnum::Left;
  static inline CameraModeEnum m_cameraMode = CameraModeEnum::Left;

  ENG_STORED(MainCamera, vexa::VexaSingleton<MainCamera>, yVelocity, viewPortDelta, targetZ, zoomScalar,
             cachedPosition, velocityY, velocityX, velocityZ)

  [[nodiscard]] CameraModeEnum CameraMode() const { return m_cameraMode; }
  // Left puts the ship at 0.7 of the view's width, Middle at 0.5; both at half its height.
  void SetCameraMode(CameraModeEnum mode);
  // `targetZ` scaled for the camera's aspect; `targetZ` itself when the aspect is unusable.
  [[nodiscard]] float realTargetZ() const;
  // The ship's position, its y kept 0.3 view heights clear of what lies above and below;
  // `cachedPosition` when the scene has no ship.
  [[nodiscard]] eng::Vector3 CalculateTargetPosition() const;
  // One smoothing step towards `target`; the camera ends at `cachedPosition`.
  void UpdateCachedTransform(eng::Vector3 target);

  static void ResetForTests() {
    prev_cameraMode = CameraModeEnum::Left;
    m_cameraMode = CameraModeEnum::Left;
  }

 protected:
  void OnStarted() override;
  void Tick() override;

 private:
  // The camera on this object, else the main camera; absent when there is neither.
  [[nodiscard]] eng::Camera* ViewCamera() const;
  void Move();
};

}  // namespace game
