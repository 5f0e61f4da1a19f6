#pragma once
// The HUD's mission list: main rows first, then done rows, then side rows.
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class MissionContainerController final : public eng::Behaviour {
 public:
  // Its children are the rows.
  eng::Ref<eng::SceneObject> MissionContainer;
  ENG_STORED(MissionContainerController, eng::Behaviour, MissionContainer)

  // Orders the rows by group, then by priority; equal priorities keep their order.
  void SortGroup();
};

}  // namespace game
