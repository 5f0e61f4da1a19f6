/*
 * Eases the camera towards a clamped aim point and fits a background picture to the view. The
 * start step takes the ship's transform as target, then loads the picture and sizes it; each
 * physics step picks the target or the fixed point and passes it to the same follow step. The
 * shake is a separate routine that works on the local position.
 */
#include "world/CameraFollow.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "game/AppController.h"
#include "game/SettingBackgroundDataController.h"
#include "player/Duze.h"

namespace game {

void CameraFollow::OnStarted() {
  // Only a ship that exists is followed: asking for one would make a ship out of nothing.
  if (Duze::Initialized()) CameraTarget = Duze::Instance()->GetTransform();
  LoadBackgroundForSetting();
  // Must follow the load, since the scale is computed from the bounds and depth of the picture
  // just placed.
  ResizeSpriteToScreen(1.f);
}

void CameraFollow::PhysicsTick() {
  if (CameraTarget && canFollowPlayer)
    UpdateCameraPosition(CameraTarget->position());
  else if (CameraTargetPosition.x > 0.f)
    UpdateCameraPosition(CameraTargetPosition);
}

void CameraFollow::UpdateCameraPosition(eng::Vector3 position) {
  // The offset is added before the clamp, so with maxY 2 a point at y 5 aims at 2; z is not
  // limited.
  const eng::Vector3 aim(eng::Mathf::Clamp(position.x + offset.x, minX, maxX),
                         eng::Mathf::Clamp(position.y + offset.y, minY, maxY), position.z + offset.z);
  eng::Transform& camera = *cachedTransform();
  // A share of the remaining distance, so the steps shrink: at 0.125 and 8 metres away the camera
  // moves 1 metre, then 0.875.
  camera.SetPosition(eng::Vector3::Lerp(camera.position(), aim, eng::Mathf::Clamp01(smoothSpeed)));
}

void CameraFollow::LoadBackgroundForSetting() {
  const std::optional<SettingBackgroundData> record =
      SettingBackgroundDataController::GetSettingBackgrounds(AppController::PLANET_LEVEL_PREFIX);
  const std::vector<eng::Sprite> sprites = eng::Sprite::LoadAll("CameraBackgrounds");
  if (record) {
    for (const eng::Sprite& sprite : sprites) {
      // If no sprite has the recorded name, the picture keeps its present sprite and position.
      if (sprite.name != record->SpriteName || !mainBg) continue;
      mainBg->sprite = sprite;
      mainBg->transform()->SetLocalPosition({record->OffsetX, record->OffsetY, record->OffsetZ});
    }
  } else if (!sprites.empty() && mainBg) {
    mainBg->sprite = sprites.front();
  }
}

void CameraFollow::ResizeSpriteToScreen(float extModifier) {
  if (!mainBg) return;
  eng::Transform& picture = *mainBg->transform();
  // Reset first, so that each early return below leaves the picture at scale 1.
  picture.SetLocalScale(eng::Vector3::one);
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (!camera) return;
  const eng::Vector3 spriteSize = mainBg->sprite.bounds().size();
  const float screenHeight = static_cast<float>(eng::Screen::height());
  const float cameraZ = camera->transform()->localPosition().z;
  if (spriteSize.x == 0.f || spriteSize.y == 0.f || screenHeight == 0.f || cameraZ == 0.f) return;

  const float height = 2.f * camera->orthographicSize;
  const float width = height / screenHeight * static_cast<float>(eng::Screen::width());
  const float scaleX = width / spriteSize.x;
  const float scaleY = height / spriteSize.y;
  // The larger ratio covers both axes: a 16 by 9 view over a 4 by 3 sprite gives 4 and 3, so 4 is
  // used. The depth ratio then doubles it for a picture at local z 40 with the camera at -20.
  const float scale =
      eng::Mathf::Abs(picture.localPosition().z / cameraZ) * eng::Mathf::Max(scaleX, scaleY) * extModifier;
  if (!std::isfinite(scale)) return;
  picture.SetLocalScale({scale, scale, scale});
}

eng::Routine CameraFollow::CameraShake(float duration, float magnitude) {
  // Held by handle: the routine runs on the caller's object and may outlive this camera.
  const eng::Ref<eng::Transform> camera = cachedTransform();
  const eng::Vector3 rest = camera->localPosition();
  float elapsed = 0.f;
  while (elapsed < duration) {
    const float r1 = eng::Random::Shared().Range(-0.5f, 0.5f);
    const float r2 = eng::Random::Shared().Range(-0.5f, 0.5f);
    // Offsets start from the rest position, not the last shaken one, so they never add up.
    camera->SetLocalPosition({rest.x + r1 * magnitude, rest.y + r2 * magnitude, rest.z});
    elapsed += eng::Time::deltaTime();
    co_yield nullptr;
    if (!camera) co_return;
  }
  camera->SetLocalPosition(rest);
}

}  // namespace game
