#pragma once
// The level camera's follow component. Every physics step it moves the camera towards the
// followed object (or a fixed point) plus `offset`, inside horizontal and vertical limits; it
// carries the planet's background picture sized to fill the view, and shakes on demand. The
// level manager, the ship, the bosses, the motherships and the level end set its public fields.
#include "core/BaseBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"

namespace game {

class CameraFollow final : public vexa::BaseBehaviour {
 public:
  eng::Vector2 screenBounds{};  // not read by the camera's own steps
  // Share of the remaining distance covered per physics step, clamped to 0..1 when used.
  float smoothSpeed = 0.125f;
  eng::Vector3 offset{0.f, 0.f, -20.f};  // added to the followed point before the clamp
  eng::Ref<eng::SpriteRenderer> mainBg;  // the background picture, placed in its local space
  bool canFollowPlayer = false;
  eng::Ref<eng::Transform> CameraTarget;  // the ship's, from the start step
  // A point to move to while not following; only a point with x above 0 is approached.
  eng::Vector3 CameraTargetPosition{};
  // Limits of the followed point, offset included (metres).
  float minY = -6.f;
  float maxY = 2.f;
  float minX = -1.f;
  float maxX = 11114.f;

  ENG_STORED(CameraFollow, vexa::BaseBehaviour, screenBounds, smoothSpeed, offset, mainBg, canFollowPlayer,
             CameraTarget, CameraTargetPosition, minY, maxY, minX, maxX)

  // One follow step towards `position` + `offset`, x and y clamped to the limits.
  void UpdateCameraPosition(eng::Vector3 position);
  // Puts the planet's background on `mainBg`: the sprite the planet's background record names,
  // at the record's offset, or without a record the first sprite of "CameraBackgrounds".
  void LoadBackgroundForSetting();
  // Scales `mainBg` so that the picture covers the main camera's view at the picture's depth,
  // times `extModifier`. A picture that cannot be measured (no sprite, a zero-size sprite, a
  // camera at local z 0, a zero screen height) stays at scale 1.
  void ResizeSpriteToScreen(float extModifier);
  // Shakes this camera's local x and y by up to ± magnitude / 2 for `duration` seconds of scaled
  // time, then puts the local position back. The caller starts it on its own object
  // (StartRoutine), so it ends early, without restoring, when that object goes away; it also
  // ends when this camera does.
  [[nodiscard]] eng::Routine CameraShake(float duration, float magnitude);

 protected:
  void OnStarted() override;
  void PhysicsTick() override;
};

}  // namespace game
