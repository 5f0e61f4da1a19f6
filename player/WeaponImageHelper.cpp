/*
 * Tells a tap on the weapon button from a long press. Pointer down starts a stopwatch and Tick
 * decides: past the limit it spawns the menu, while an earlier release makes the next tick draw or
 * holster the weapon.
 */
#include "player/WeaponImageHelper.h"

#include "engine/platform/Input.h"
#include "player/WeaponController.h"
#include "screens/DuzeHUDSpawner.h"

namespace game {

void WeaponImageHelper::OnStarted() {
  if (_weaponOnOffButton) _DuzeHUDSpawner = _weaponOnOffButton->GetComponent<DuzeHUDSpawner>();
  stopwatch_ = eng::Stopwatch();
}

void WeaponImageHelper::OnPointerDown(eng::PointerEventData&) {
  const int count = eng::Input::touchCount();
  if (count > 0) touch = eng::Input::GetTouch(count - 1);
  stopwatch_.Start();
  isTouched = true;
}

void WeaponImageHelper::Tick() {
  // Stays set while the menu is up, so one press can't spawn it twice.
  if (inProgress) return;
  if (stopwatch_.ElapsedMilliseconds() > kLongPressMs && isTouched) {
    isTouched = false;
    isLongTouch = true;
    inProgress = true;
    if (_DuzeHUDSpawner) _DuzeHUDSpawner->SpawnMenu();
  } else if (!stopwatch_.IsRunning() && isTouched && !isLongTouch) {
    // A tap acts on release.
    isTouched = false;
    WeaponController::PullLaserGun();
  }
}

void WeaponImageHelper::OnPointerUp(eng::PointerEventData&) {
  stopwatch_.Stop();
  if (_DuzeHUDSpawner && _DuzeHUDSpawner->isOpened) {
    WeaponController::WeaponOnOff();
    _DuzeHUDSpawner->HideMenu();
    isLongTouch = false;
    inProgress = false;
  } else if (!_DuzeHUDSpawner) {
    // Without a menu a long press ends with the finger, so the next tap works again.
    isLongTouch = false;
    inProgress = false;
  }
  // Zeroing the time lets Tick see a tap: after a release at 120 ms it finds 0 ms, a stopped watch
  // and isTouched still set.
  stopwatch_.Reset();
}

}  // namespace game
