/*
 * Carries out one shot request. ShootLaser reads the tag that Tick derives from the current
 * weapon: beam tags only record a beam start, the rest starts a routine that spreads one shot over
 * several frames, from muzzle effect to bolt, stamina and heat. While a tap shot is under way,
 * alreadyShootingBurst makes later routines end without a bolt. Tick also drops the ship's tap-aim
 * flag once timer passes waitTime.
 */
#include "player/ShootController.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/AbilityTypes.h"
#include "game/DuzeDataController.h"
#include "game/VariableDataController.h"
#include "player/Duze.h"
#include "player/LaserGunLevels.h"
#include "player/Weapon.h"
#include "player/WeaponController.h"
#include "screens/UpgradePanelGUIElementController.h"
#include "world/Sounds.h"

namespace game {

namespace {

constexpr int32_t kModeTap = 1;
constexpr int32_t kModeAuto = 2;

bool TapOrAutoMode(int32_t mode) { return mode == kModeTap || mode == kModeAuto; }

// The particle system of the weapon's muzzle effect (the alternate one for the alternate gun).
eng::Ref<eng::ParticleSystem> MuzzleOf(const Weapon& weapon) {
  const eng::Ref<eng::SceneObject>& effect =
      weapon.isUsingAlternateVersion ? weapon.alternateEffect : weapon.effect;
  return effect ? effect->GetComponent<eng::ParticleSystem>() : eng::Ref<eng::ParticleSystem>();
}

}  // namespace

void ShootController::Tick() {
  switch (WeaponController::currentWeapon) {
    case Weapons::Gravity:
      tag = "Gravity";
      break;
    case Weapons::Smaller:
      tag = "Scaler";
      break;
    case Weapons::Laser:
    case Weapons::Sonic:
      tag = "Laser";
      break;
    // Other weapons leave the tag unchanged, so the previous one still decides the branch in
    // ShootLaser.
    default:
      break;
  }
  if (eng::Input::GetKeyDown(eng::KeyCode::Space)) ShootLaser(false, eng::Vector3::zero, {}, false, false);
  timer += eng::Time::deltaTime();
  // A tap shot sets timer to 0, so with waitTime 2 the flag falls once more than two seconds pass
  // without another.
  if (timer > waitTime && TapOrAutoMode(DuzeDataController::GetCurrentShootControlInd())) {
    if (const eng::Ref<Duze>& duze = Duze::Instance()) duze->isShootWithTap = false;
  }
}

void ShootController::ShootLaser(bool useTapPositionAsTarget, eng::Vector3 tapPosition,
                                 eng::Ref<eng::Transform> obj, bool isBurst, bool isEndGame) {
  if (WeaponController::currentBullet) Bullet = WeaponController::currentBullet;
  // Beams leave before the overheat and auto-aim checks, so neither applies to them.
  if (tag == "Scaler" || tag == "Gravity") {
    ShootScaler(useTapPositionAsTarget, std::move(obj), tapPosition);
    return;
  }
  if (Duze::isLaserGunOverheated) {
    eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit));
    return;
  }
  // Auto mode ignores the point it was given and shoots nothing without a target; end-game shots
  // skip this.
  if (DuzeDataController::GetCurrentShootControlInd() == kModeAuto && !isEndGame) {
    const eng::Ref<eng::Transform>& closest = Duze::Instance()->closestObject;
    if (!closest) return;
    tapPosition = closest->position();
  }
  StartRoutine(ShootOneLaser(useTapPositionAsTarget, tapPosition, isBurst, isEndGame));
}

eng::Routine ShootController::ShootOneLaser(bool useTapPositionAsTarget, eng::Vector3 tapPosition,
                                            bool isBurst, bool isEndGame) {
  (void)isBurst;  // one bolt per call, whatever the caller asked
  if (alreadyShootingBurst) {
    co_yield nullptr;
    co_return;
  }
  eng::Ref<Duze> duze = Duze::Instance();
  // With no weapon in hand the shot waits a second and fires a bolt only if one was drawn
  // meanwhile.
  if (!duze->CurrentWeapon) co_yield eng::WaitSeconds{1.f};
  if (useTapPositionAsTarget) {
    timer = 0.f;
    alreadyShootingBurst = true;
    duze->isShootWithTap = true;
    const eng::Vector3 muzzle = ShootPos ? ShootPos->transform()->position() : transform()->position();
    // Points from the target back to the muzzle, hence the minus signs below. Muzzle (2, 0) and
    // tap (5, 4) give (-3, -4), so the animation gets (0.6, 0.8) and the bolt faces right.
    const eng::Vector2 aim(muzzle.x - tapPosition.x, muzzle.y - tapPosition.y);
    if (TapOrAutoMode(DuzeDataController::GetCurrentShootControlInd())) {
      const eng::Vector2 dir = aim.normalized();
      duze->ChangeShootAnimation(true, -dir.x, -dir.y);
    }
    co_yield eng::WaitEndOfFrame{};
    // The ship or its weapon may be gone after the wait.
    if (duze && duze->CurrentWeapon) {
      const eng::Ref<eng::ParticleSystem> muzzleEffect = MuzzleOf(*duze->CurrentWeapon);
      if (muzzleEffect) muzzleEffect->Play();
      co_yield eng::WaitEndOfFrame{};
      SpawnBolt(aim.x > 0.f);
      if (muzzleEffect) muzzleEffect->Stop();
      ChangeStaminaForGun();
    }
  } else if (duze->CurrentWeapon) {
    const eng::Ref<eng::ParticleSystem> muzzleEffect = MuzzleOf(*duze->CurrentWeapon);
    if (muzzleEffect) muzzleEffect->Play();
    co_yield eng::WaitEndOfFrame{};
    const float horizontal = isEndGame ? duze->JoystickMove.x : duze->ShootJoystickMove.x;
    SpawnBolt(horizontal < 0.f);
    if (muzzleEffect) muzzleEffect->Stop();
    ChangeStaminaForGun();
  }
  alreadyShootingBurst = false;
  if (!DuzeDataController::GetAbility(AbilityTypes::SpiderDroneGun)) {
    // At cooldown level 0 the heat step would divide by zero; the gun takes no heat then.
    const int32_t cooldown = LaserGunLevels::Clamp(DuzeDataController::GetUpgradeElementLevel(
        UpgradePanelGUIElementController::UpgradePanelGUIElements::LG_Cooldown));
    // A higher level divides the heat further: a setting of 10 would give 10 at level 1 and 2 at
    // level 5.
    if (cooldown != 0 && duze)
      duze->SetLaserGunOverheat(VariableDataController::GetVariableSettings("laser_gun_overheat_val") /
                                static_cast<float>(cooldown));
  }
  co_yield eng::WaitSeconds{1.f};
}

void ShootController::SpawnBolt(bool facingLeft) {
  if (!Bullet) {
    eng::Log::Warning("ShootController: no bolt template to shoot", this);
    return;
  }
  eng::Transform* muzzle = ShootPos ? ShootPos->transform() : transform();
  eng::Ref<eng::SceneObject> bolt = world().Instantiate(Bullet, muzzle);
  if (!bolt) return;
  eng::Transform* t = bolt->transform();
  // Offset and half turn are relative to the muzzle, so they must be set while the bolt is still
  // its child.
  t->SetLocalPosition({kBoltOffset, 0.f, 0.f});
  t->SetLocalRotation(eng::Quaternion::Euler(0.f, 180.f, 0.f));
  t->SetParent(nullptr, true);
  // Ufo_Laser compares this tag to let the ship's bolts pass friendly contacts and to show the
  // explosion.
  bolt->SetTag(tag);
  float roll = std::fmod(t->eulerAngles().z, 360.f);
  // fmod keeps the sign of its input, so a roll of -30 is brought to 330.
  if (roll < 0.f) roll += 360.f;
  t->SetRotation(eng::Quaternion::Euler(0.f, facingLeft ? 180.f : 0.f, roll));
}

void ShootController::ChangeStaminaForGun() {
  const eng::Ref<Duze>& duze = Duze::Instance();
  if (duze->CurrentWeapon && duze->CurrentWeapon->isUsingAlternateVersion) return;
  // Passed as a change, so the cost is negated: 0.5 at level 0 becomes -0.5.
  duze->ChangeStamina(-LaserGunLevels::CurrentStaminaPerShot(), false);
}

void ShootController::ShootScaler(bool useTapPositionAsTarget, eng::Ref<eng::Transform> obj,
                                  eng::Vector3 tapPosition) {
  beamStarts.push_back({useTapPositionAsTarget, std::move(obj), tapPosition});
}

}  // namespace game
