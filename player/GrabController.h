#pragma once
// The ship's claw. For now only whether a carried item hangs from it.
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
  // The claw's detector; shown only outside the shooting state.
  eng::Ref<eng::SceneObject> grabDetect;
  // The object being grabbed or carried.
  eng::Ref<eng::SceneObject> item;
  // Lets go of the carried object. Only recorded for now: the count of calls.
  int32_t releaseItemCalls = 0;
  void ReleaseItem(bool playAnim, bool isAfterMineralCollect) {
    (void)playAnim;
    (void)isAfterMineralCollect;
    ++releaseItemCalls;
  }
};

}  // namespace game
