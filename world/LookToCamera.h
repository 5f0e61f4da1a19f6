#pragma once
// A billboard: when it starts, its object takes the main camera's rotation.
#include "core/BaseBehaviour.h"

namespace game {

class LookToCamera final : public vexa::BaseBehaviour {
 public:
  // Gives `target` the main camera's rotation; nothing without a main camera.
  static void FaceMainCamera(eng::Transform& target);

 protected:
  void OnStarted() override { FaceMainCamera(*cachedTransform()); }
};

}  // namespace game
