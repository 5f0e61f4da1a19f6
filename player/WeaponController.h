#pragma once
// The weapon button's controller. The chosen weapon is game-wide state: every shot and beam
// step reads `currentWeapon` and `currentBullet`; it survives scene changes, and creating a
// weapon button puts it back to UnEquipped.
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "player/Weapons.h"

namespace game {

class WeaponController final : public eng::Behaviour {
 public:
  static inline Weapons currentWeapon = Weapons::UnEquipped;
  // Bolt template of the chosen weapon (absent once holstered).
  static inline eng::Ref<eng::SceneObject> currentBullet;
  // Outline material of the chosen weapon, written by the radial menu's buttons.
  static inline eng::Ref<eng::Material> outlineEffect;
  static inline eng::Ref<eng::SceneObject> currentEffect;

  static void ResetForTests();

  // Draws the first weapon of the ship's list, or holsters the one in hand, then applies it.
  // With an empty weapon list nothing happens.
  static void PullLaserGun();
  // Applies currentWeapon to the ship and to the weapon and grab buttons.
  static void WeaponOnOff();
  // Shows or hides the ready indicator of every active manipulatable object.
  static void SwitchManipulatableObjectGravityReadyIndicator(bool active);

 protected:
  void OnCreated() override;
};

}  // namespace game
