#pragma once
// A small jitter: every frame its object's local position is a fresh random offset of at most
// 0.01 on each axis.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/render/Camera.h"

namespace game {

class ZoomCamera final : public vexa::BaseBehaviour {
 public:
  // Neither is read by the jitter; kept for the scenes that set them.
  eng::Ref<eng::Camera> BackGroundCamera;
  std::string noise;  // the name of a shader

  ENG_STORED(ZoomCamera, vexa::BaseBehaviour, BackGroundCamera, noise)

 protected:
  void Tick() override;
};

}  // namespace game
