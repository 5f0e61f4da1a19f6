#pragma once
// The home screen. For now only the point its camera orbits.
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class HomeGUIController final : public eng::Behaviour {
 public:
  eng::Ref<eng::SceneObject> RotateCameraPos;
  ENG_STORED(HomeGUIController, eng::Behaviour, RotateCameraPos)
};

}  // namespace game
