/*
 * Opens and closes one radial menu, with isOpened making repeated calls harmless. Opening blanks
 * the weapon button's label and instantiates the template; closing restores the label, sets the
 * time scale back to 1 and destroys the menu.
 */
#include "screens/DuzeHUDSpawner.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/DuzeDataController.h"
#include "game/LanguageController.h"
#include "player/WeaponOnOffController.h"
#include "screens/RadialHUD.h"

namespace game {

namespace {

constexpr int32_t kLeftHandLayout = 1;

}  // namespace

void DuzeHUDSpawner::OnCreated() { instance = eng::Ref<DuzeHUDSpawner>(this); }

void DuzeHUDSpawner::SpawnMenu() {
  if (isOpened) return;
  // Set before the template check, so an opening that yields no menu still counts as open and
  // HideMenu still restores the button.
  isOpened = true;
  if (auto button = WeaponOnOffController::FindButton()) {
    button->SetWeaponImage(button->weaponImg);
    button->SetButtonText("");
  }
  if (!hudTemplate) return;
  instantiatedRadialHUD = world().Instantiate(hudTemplate, transform(), false);
  if (!instantiatedRadialHUD) return;
  // Layout 1 puts the menu at x = -50, every other layout at 50.
  const float x = DuzeDataController::GetCurrentControlInd() == kLeftHandLayout ? -50.f : 50.f;
  instantiatedRadialHUD->transform()->SetLocalPosition({x, 90.f, 0.f});
}

void DuzeHUDSpawner::HideMenu() {
  if (!isOpened) return;
  isOpened = false;
  if (auto button = WeaponOnOffController::FindButton()) {
    button->SetWeaponImage(button->weaponImg);
    if (button->buttonText) LanguageController::SetLocalizedText(button->buttonText, "weapon");
  }
  eng::Time::SetTimeScale(1.f);
  if (instantiatedRadialHUD) eng::Object::Destroy(instantiatedRadialHUD->sceneObject());
  instantiatedRadialHUD = {};
}

}  // namespace game
