#pragma once
// The weapon button (tagged "WeaponButton"). For now only its tutorial arrow.
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class WeaponOnOffController final : public eng::Behaviour {
 public:
  // A tutorial arrow pointing at the button.
  eng::Ref<eng::SceneObject> TutorialArrowDown;
  ENG_STORED(WeaponOnOffController, eng::Behaviour, TutorialArrowDown)
};

}  // namespace game
