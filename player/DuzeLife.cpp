// The ship's health, energy, shield, heat gauges and death.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "player/WeaponOnOffController.h"
#include "screens/ConsumableButtonController.h"
#include "screens/PauseGUIController.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/Sounds.h"
#include "world/VibrationManager.h"

namespace game {

namespace {

using Consumables = ConsumableButtonController::Consumables;

constexpr float kHealthChangeInterval = 0.5f;  // real seconds between unforced health changes
constexpr float kStaminaDrainInterval = 1.f;   // real seconds between unforced drains
constexpr float kKillDelay = 0.2f;             // after a one-shot kill
constexpr float kDeathPanelDelay = 3.f;        // game seconds from death to the panel
constexpr float kHighSpeedHit = 6.5f;
constexpr float kSlowHit = 3.5f;

void Play(Sounds sound, eng::Transform* at = nullptr) {
  eng::AudioManager::Current().PlaySound(ToClip(sound), at);
}

// A value that is not a number changes nothing.
float Finite(float value) { return std::isfinite(value) ? value : 0.f; }

eng::Ref<ConsumableButtonController> ButtonOf(const eng::Ref<eng::SceneObject>& button) {
  return button ? button->GetComponent<ConsumableButtonController>() : nullptr;
}

}  // namespace

// Applies a health and a cube change together, or neither. Unforced changes, healing included, are
// dropped within half a second of the last applied one and before the tutorial is complete.
// Forcing skips those two checks but not the shield.
void Duze::ChangeHealth(float value, float cubeStateValue, bool isOneShotOneKill, const std::string& type,
                        bool forceChange) {
  value = Finite(value);
  cubeStateValue = Finite(cubeStateValue);
  const float now = eng::Time::realtimeSinceStartup();
  if (!forceChange) {
    if (now - currentHealthTime <= kHealthChangeInterval) return;
    if (!DuzeDataController::GetCompleteTutorial()) return;
  }
  // The shield also discards the cube part of a hit. Returning before the time is stamped means a
  // blocked hit does not start a new interval.
  if (value < 0.f && isShieldActive() && !isOneShotOneKill) return;
  // StopMovement raises StopDuzeMovement, so a second one-shot hit does not schedule another kill
  // but goes on as an ordinary change.
  if (isOneShotOneKill && !StopDuzeMovement) {
    StopMovement();
    Invoke("KillDuze", kKillDelay);
    return;
  }
  if (value < 0.f && !isDead) {
    if (type == "normal") {
      const float hit = std::fabs(value);
      // A hit of 7 sounds fast, 5 normal and 3 slow; exactly 6.5 or 3.5 falls in the middle.
      Play(hit > kHighSpeedHit ? Sounds::duze_hit_high_speed
           : hit < kSlowHit    ? Sounds::duze_hit_slow
                               : Sounds::duze_hit_01);
    } else if (type == "waterfall") {
      Play(Sounds::watersplash);
    }
  }
  const float max = static_cast<float>(DuzeDataController::GetMaxHealth());
  health = std::clamp(health + value, 0.f, max);
  // Cube state shares the health maximum as its upper limit.
  cubeState = std::clamp(cubeState + cubeStateValue, 0.f, max);
  currentHealthTime = now;
}

void Duze::ChangeStamina(float value, bool forceChange) {
  value = Finite(value);
  const float now = eng::Time::realtimeSinceStartup();
  if (!forceChange) {
    if (!DuzeDataController::GetCompleteTutorial()) return;
    // Only drains are throttled, gains pass at any time. A gain still stamps the time below, so it
    // pushes back the next unforced drain by up to a second.
    if (value <= 0.f && now - currentStaminaTime <= kStaminaDrainInterval) return;
  }
  stamina = std::clamp(stamina + value, 0.f, DuzeDataController::GetMaxStamina());
  currentStaminaTime = now;
  // Regained stamina withdraws the pending death that DecideLifeState set through isEnergyEmpty,
  // and ends the help state that makes DuzeRip return early.
  if (stamina > 0.f) {
    isEnergyEmpty = false;
    isHelpInProgress = false;
  }
}

// Does not set isDead itself: zero health makes the next DecideLifeState choose between a repair
// kit and death.
void Duze::KillDuze() {
  health = 0.f;
  duzeEngineSound.Stop();
}

// Picks one outcome per call, and the order is the priority: already dead or cubed, energy found
// empty earlier, no level manager, no health, no stamina, then plain flight.
void Duze::DecideLifeState() {
  if (isDead || isCubed) {
    if (Bubble) Bubble->SetActive(false);
    // A dead ship falls, while a cubed one keeps its gravity as it was.
    if (isDead && playerBody) playerBody->SetGravityScale(1.f);
    // ShowDeathPanel raises isOnPauseScreen as its first step, which keeps later calls from
    // starting the routine again.
    if (!isOnPauseScreen) {
      if (const eng::Ref<WeaponOnOffController> weaponButton = WeaponOnOffController::FindButton())
        weaponButton->FinishWeaponModifiers();
      StartRoutine("ShowDeathPanel", ShowDeathPanel());
    }
    return;
  }
  // Set by an earlier call in the stamina branch below, so ChangeStamina has the time between two
  // calls to save the ship.
  if (isEnergyEmpty) {
    DuzeRip();
    return;
  }
  if (!gameHandlerGo) {
    // Without the level manager the ship neither uses consumables nor dies of empty gauges.
    AnimateWhileAlive();
    return;
  }
  if (health <= 0.f) {
    const eng::Ref<ConsumableButtonController> repair = ButtonOf(gameHandlerGo->RepairKitButton);
    // Needs auto-use, a kit in stock and its button; if one is missing the ship dies at once.
    if (DuzeDataController::GetCurrentAutoUse() &&
        DuzeDataController::GetConsumableCount(Consumables::Repair) > 0 && repair)
      repair->UseConsumable(true, false);
    else
      DuzeRip();
    return;
  }
  if (stamina <= 0.f) {
    // With energy in stock the ship uses it automatically or dies. With none, the end-game level
    // kills at once, and elsewhere death is put off to a later call. If the mothership can still
    // be called, the ship just waits at zero stamina.
    if (DuzeDataController::GetConsumableCount(Consumables::Energy) > 0) {
      const eng::Ref<ConsumableButtonController> energy = ButtonOf(gameHandlerGo->EnergyButton);
      if (DuzeDataController::GetCurrentAutoUse() && energy)
        energy->UseConsumable(true, false);
      else
        DuzeRip();
    } else if (gameHandlerGo->levelType == GameHandler::LevelType::EndGame) {
      DuzeRip();
    } else if (!canCallMothership) {
      isEnergyEmpty = true;
    }
    return;
  }
  AnimateWhileAlive();
}

// Help in progress holds death off entirely. A cubed ship only leaves the shooting state: it plays
// no death and isDead stays unset, so the cube remains its final state.
void Duze::DuzeRip() {
  if (isHelpInProgress) return;
  if (_dynamicShootJoystick) _dynamicShootJoystick->sceneObject()->SetActive(false);
  inShootingState = false;
  SwitchTargetMode();
  if (isCubed) return;
  if (duzeAnimator) {
    // Rebinding first clears the animator's running state, so the death clip does not start on top
    // of it.
    duzeAnimator->Rebind();
    duzeAnimator->Play("Moving Layer.death_generic", 1);
  }
  Play(Sounds::duze_death);
  isDead = true;
}

eng::Routine Duze::ShowDeathPanel() {
  // Must come before the first wait and the early exit, since DecideLifeState relies on it to
  // start this routine once.
  isOnPauseScreen = true;
  if (!gameHandlerGo) co_return;
  if (const eng::Ref<Boundaries> bounds = GetComponent<Boundaries>()) bounds->UseCurrentScreenBounds = false;
  if (gameHandlerGo->MainCamera) {
    if (const eng::Ref<CameraFollow> follow = gameHandlerGo->MainCamera->GetComponent<CameraFollow>()) {
      follow->CameraTarget = transform();
      follow->minY = 0.f;
    }
  }
  isInBossFight = false;
  canCallMothership = false;
  allowCallMothershipButton = false;
  co_yield eng::WaitSeconds{kDeathPanelDelay};
  // The level manager may have gone during the three-second wait, so it is checked again before
  // its panels are touched.
  if (!gameHandlerGo) co_return;
  if (gameHandlerGo->ControllerGUI) gameHandlerGo->ControllerGUI->SetActive(false);
  if (gameHandlerGo->IngameGUI) gameHandlerGo->IngameGUI->SetActive(false);
  if (gameHandlerGo->PauseGUI) {
    gameHandlerGo->PauseGUI->SetActive(true);
    if (const eng::Ref<PauseGUIController> pause =
            gameHandlerGo->PauseGUI->GetComponent<PauseGUIController>()) {
      pause->showHint = true;
      // Read after the wait, so the first argument reflects the ship's state at that moment and
      // not at death.
      pause->SetupPausePanel(!isDead && !isCubed, true);
    }
  }
}

void Duze::ActivateShield() {
  if (!_shieldAudio.isPlaying())
    _shieldAudio = eng::AudioManager::Current().PlaySoundLoop(ToClip(Sounds::duze_shield));
  // Using a shield again restarts the count and does not add to it; the loop sound already playing
  // is kept.
  currentShieldTime = DuzeDataController::GetConsumableValue(Consumables::Shield);
  shieldDisplayValue = 1.f;
  if (ShieldEffect) ShieldEffect->SetActive(true);
  StartVibrateForShield();
}

void Duze::DisableShield() {
  _shieldAudio.Stop();
  _shieldAudio = {};
  if (ShieldEffect) ShieldEffect->SetActive(false);
  VibrationManager::Cancel();
}

// The effect object's active flag is the shield's only state, so without a ShieldEffect the ship
// never counts as shielded.
bool Duze::isShieldActive() const { return ShieldEffect && ShieldEffect->activeSelf(); }

void Duze::StartVibrateForShield() { VibrationManager::Vibrate({0, 20000}, {40, 0}, 0); }

// One tick of the shield. Starting from 3, three calls bring the count to 0 and the fourth
// switches the shield off.
void Duze::ChangeShield() {
  if (currentShieldTime > 0 && isShieldActive()) {
    --currentShieldTime;
  } else {
    DisableShield();
    currentShieldTime = 0;
  }
}

void Duze::SetLaserGunOverheat(float val) { (void)val; }

void Duze::CoolDownLaserGun() {
  // Any heat other than exactly zero leaves the overheat flags and pending calls alone.
  if (laserGunOverheat != 0.f) return;
  CancelInvoke();
  isLaserGunOverheated = false;
  isLaserGunCooldownStarted = false;
}

float Duze::GetStartHealth() { return static_cast<float>(DuzeDataController::GetMaxHealth()); }
float Duze::GetStartStamina() { return DuzeDataController::GetMaxStamina(); }

// Lowers integrity, a gauge separate from health, with no lower limit here. The shield absorbs the
// whole hit.
void Duze::TakeDamage(float percent) {
  if (isShieldActive()) {
    Play(Sounds::duze_hit_electric);
    return;
  }
  if (DamageEffect) DamageEffect->Emit(1);
  CurrentIntegrity -= Finite(percent);
}

// The value is a rate per second: 2 over a frame of 0.5 s takes 1.
void Duze::ReduceGas(float val) { CurrentGas -= eng::Time::deltaTime() * Finite(val); }

// 30 left of 40 gives 75. MaxGas must not be zero, as it is the divisor.
int32_t Duze::GetRemainedGasInPercent() const { return eng::Mathf::RoundToInt(CurrentGas * 100.f / MaxGas); }

int32_t Duze::GetRemainedIntegrityInPercent() const {
  return eng::Mathf::RoundToInt(CurrentIntegrity * 100.f / MaxIntegrity);
}

}  // namespace game
