#pragma once
// The HUD's weapon button (its object is tagged "WeaponButton"): its label, icon and the
// objects the weapon switch shows or hides. WeaponController drives it.
#include <cstdint>
#include <string>

#include "engine/content/HandleType.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class WeaponOnOffController final : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> buttonText;
  // The button's icon (an object with an image).
  eng::Ref<eng::SceneObject> weaponImage;
  // The icon shown while a beam holds an object.
  eng::Ref<eng::SceneObject> scalerFinishImage;
  eng::Ref<eng::SceneObject> ShootButton;
  eng::Ref<eng::SceneObject> BeamButton;
  eng::Sprite shootImg;
  // The idle "weapon" icon and the icon shown while a weapon is drawn.
  eng::Sprite weaponImg;
  eng::Sprite releaseWeaponImg;
  eng::Ref<eng::SceneObject> TutorialArrowDown;
  ENG_STORED(WeaponOnOffController, eng::Behaviour, buttonText, weaponImage, scalerFinishImage, ShootButton,
             BeamButton, shootImg, weaponImg, releaseWeaponImg, TutorialArrowDown)

  // The first loaded object tagged "WeaponButton" (the HUD may hide it), or absent.
  [[nodiscard]] static eng::Ref<WeaponOnOffController> FindButton();

  void SetButtonText(const std::string& text);
  // Shows `sprite` on the button's icon.
  void SetWeaponImage(const eng::Sprite& sprite);
  // Ends the beams and weapon modes in use (recorded for now).
  void FinishWeaponModifiers() { ++finishWeaponModifiersCalls; }
  int32_t finishWeaponModifiersCalls = 0;
};

}  // namespace game
