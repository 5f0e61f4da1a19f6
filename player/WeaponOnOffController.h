#pragma once
// The weapon button (tagged "WeaponButton"). For now its tutorial arrow and the end of the
// weapon modifiers.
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

  // Ends the beams and weapon modes in use (recorded for now).
  void FinishWeaponModifiers() { ++finishWeaponModifiersCalls; }
  int32_t finishWeaponModifiersCalls = 0;
};

}  // namespace game
