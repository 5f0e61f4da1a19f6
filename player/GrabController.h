#pragma once
// The ship's claw. For now whether it carries an item and whether that item hangs from it.
#include <cstdint>

#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class GrabController final : public eng::Behaviour {
 public:
  // The carried object is attached and hanging; the ship moves while carrying only then.
  bool grabDetected = false;
  // The claw's detector, shown only outside the shooting state.
  eng::Ref<eng::SceneObject> grabDetect;
  ENG_STORED(GrabController, eng::Behaviour, grabDetect)

  // The carried object; absent when the claw is empty.
  eng::Ref<eng::SceneObject> item;
  [[nodiscard]] bool HoldsItem() const { return static_cast<bool>(item); }

  // Takes `colliderGo` (a mineral the ship collects: `mineralCollect`).
  void GrabItemByCollision(const eng::Ref<eng::SceneObject>& colliderGo, bool mineralCollect) {
    item = colliderGo;
    lastGrabWasMineral = mineralCollect;
    ++grabCalls;
  }
  // Lets the carried object go.
  void ReleaseItem(bool playAnim, bool isAfterMineralCollect) {
    (void)playAnim;
    (void)isAfterMineralCollect;
    item = nullptr;
    ++releaseCalls;
  }

  bool lastGrabWasMineral = false;
  int32_t grabCalls = 0;
  int32_t releaseCalls = 0;
};

}  // namespace game
