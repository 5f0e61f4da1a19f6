/*
 * Turns hangar levels into firing values: the plain functions clamp a level and apply a formula,
 * and the Current ones feed them the saved level or, with the spider-drone gun, a fixed one.
 */
#include "player/LaserGunLevels.h"

#include <algorithm>

#include "game/AbilityTypes.h"
#include "game/DuzeDataController.h"
#include "screens/UpgradePanelGUIElementController.h"

namespace game {

namespace {

using Elements = UpgradePanelGUIElementController::UpgradePanelGUIElements;

bool HasSpiderDroneGun() { return DuzeDataController::GetAbility(AbilityTypes::SpiderDroneGun); }

int32_t SavedLevel(Elements element) { return DuzeDataController::GetUpgradeElementLevel(element); }

}  // namespace

int32_t LaserGunLevels::Clamp(int32_t level) { return std::clamp(level, 0, kMaxLevel); }

float LaserGunLevels::FireGapMs(int32_t level) {
  const int32_t l = Clamp(level);
  // Level 0 is set apart because the formula would give 600; level 1 gives 500 as well, and level
  // 5 gives 100.
  return l > 0 ? static_cast<float>((6 - l) * 100) : 500.f;
}

float LaserGunLevels::StaminaPerShot(int32_t level) {
  const int32_t l = Clamp(level);
  return std::max(0.f, static_cast<float>(5 - l) / 10.f);
}

float LaserGunLevels::BoltDamage(int32_t level) {
  // Level 0 counts as 1, so damage runs from 5 / 5 = 1 up to 5 / 1 = 5.
  const int32_t l = std::max(1, Clamp(level));
  return 5.f / static_cast<float>(6 - l);
}

float LaserGunLevels::CurrentFireGapMs() {
  return FireGapMs(HasSpiderDroneGun() ? kMaxLevel : SavedLevel(Elements::LG_FireRate));
}

float LaserGunLevels::CurrentStaminaPerShot() {
  // Level 0 is the dearest, so this returns 0.5 for the owner of the drone gun.
  return StaminaPerShot(HasSpiderDroneGun() ? 0 : SavedLevel(Elements::LG_PowerSource));
}

float LaserGunLevels::CurrentBoltDamage() {
  return BoltDamage(HasSpiderDroneGun() ? kMaxLevel : SavedLevel(Elements::LG_FirePower));
}

}  // namespace game
