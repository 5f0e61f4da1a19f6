#pragma once
// A billboard that keeps facing: every frame its object takes the main camera's rotation.
#include "core/BaseBehaviour.h"
#include "world/LookToCamera.h"

namespace game {

class LookToCameraUpdate final : public vexa::BaseBehaviour {
 protected:
  void Tick() override { LookToCamera::FaceMainCamera(*cachedTransform()); }
};

}  // namespace game
