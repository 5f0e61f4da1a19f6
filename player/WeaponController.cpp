/*
 * Switches the ship between holstered and armed, and brings the ship, the HUD buttons and the
 * ready indicators into line with the choice. The choice is static state: currentWeapon is set
 * first, by PullLaserGun or by code outside this class, and WeaponOnOff then applies it. Both
 * steps need a ship to exist, while the buttons and the fire stick may be absent.
 */
#include "player/WeaponController.h"

#include "engine/audio/AudioManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/DuzeDataController.h"
#include "game/LanguageController.h"
#include "player/Duze.h"
#include "player/GrabReleaseController.h"
#include "player/Manipulatable.h"
#include "player/Weapon.h"
#include "player/WeaponOnOffController.h"
#include "world/Sounds.h"

namespace game {

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void PlayChangeSound() { eng::AudioManager::Current().PlaySound(ToClip(Sounds::duze_change_weapon)); }

}  // namespace

// Statics outlive a scene, so all four are cleared here; OnCreated resets only the weapon and
// leaves the other three as they were.
void WeaponController::ResetForTests() {
  currentWeapon = Weapons::UnEquipped;
  currentBullet = {};
  outlineEffect = {};
  currentEffect = {};
}

void WeaponController::OnCreated() { currentWeapon = Weapons::UnEquipped; }

void WeaponController::PullLaserGun() {
  const eng::Ref<Duze>& duze = Duze::Instance();
  if (duze->WeaponList.empty()) return;
  PlayChangeSound();
  // Whatever weapon is in hand is put away, not just the first of the list. The holster branch of
  // WeaponOnOff leaves the weapon button's icon and label alone, so they go back to idle here.
  if (currentWeapon != Weapons::UnEquipped) {
    currentWeapon = Weapons::UnEquipped;
    currentBullet = {};
    if (auto button = WeaponOnOffController::FindButton()) {
      button->SetWeaponImage(button->weaponImg);
      if (button->buttonText) LanguageController::SetLocalizedText(button->buttonText, "weapon");
    }
  } else {
    const Weapon& first = duze->WeaponList.front();
    currentWeapon = first.id;
    currentBullet = first.isUsingAlternateVersion ? first.alternateBullet : first.bullet;
  }
  WeaponOnOff();
}

void WeaponController::WeaponOnOff() {
  PlayChangeSound();
  const eng::Ref<Duze>& duze = Duze::Instance();
  duze->EquipWeapon(currentWeapon);
  // Indicators are cleared on every switch and lit again below only for a beam weapon, so going
  // from Gravity to Laser leaves none lit.
  SwitchManipulatableObjectGravityReadyIndicator(false);
  const auto weaponButton = WeaponOnOffController::FindButton();
  const auto grabButton = GrabReleaseController::FindButton();
  const auto shootStick = duze->_dynamicShootJoystick;
  // Gravity and Smaller act through a beam: they keep the fire stick hidden, leave the tutorial
  // arrow as it is and light the indicators.
  const bool beam = currentWeapon == Weapons::Gravity || currentWeapon == Weapons::Smaller;
  if (currentWeapon != Weapons::UnEquipped) {
    duze->isBusy = true;
    duze->inShootingState = true;
    duze->isUsingBeam = beam;
    // The fire stick is only used in the "js" shoot control.
    if (shootStick)
      shootStick->sceneObject()->SetActive(!beam && DuzeDataController::GetCurrentShootControlInd() == 0);
    if (weaponButton) {
      if (!beam) SetActive(weaponButton->TutorialArrowDown, false);
      SetActive(weaponButton->ShootButton, false);
      SetActive(weaponButton->BeamButton, false);
    }
    if (grabButton) {
      SetActive(grabButton->grabImage, false);
      grabButton->SetButtonText("");
    }
    if (weaponButton) {
      weaponButton->SetWeaponImage(weaponButton->releaseWeaponImg);
      weaponButton->SetButtonText("");
    }
    if (beam) SwitchManipulatableObjectGravityReadyIndicator(true);
  } else {
    if (weaponButton) {
      SetActive(weaponButton->ShootButton, false);
      SetActive(weaponButton->BeamButton, false);
    }
    if (grabButton) {
      SetActive(grabButton->grabImage, true);
      grabButton->SetButtonText(LanguageController::GetStringForKey("grab"));
    }
  }
  duze->SwitchTargetMode();
}

// Scans the world's objects on each call, and arming a beam weapon does so twice. An object may
// carry several Manipulatable components; each is handled.
void WeaponController::SwitchManipulatableObjectGravityReadyIndicator(bool active) {
  for (eng::SceneObject* o : eng::World::Current()->Objects(false))
    for (const auto& m : o->GetComponents<Manipulatable>())
      if (m->GravityReadyIndicator) m->GravityReadyIndicator->SetActive(active);
}

}  // namespace game
