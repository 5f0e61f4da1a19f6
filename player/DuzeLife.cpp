// The ship's health, energy, shield and death, and its contacts and collecting.
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/render/ParticleHit.h"
#include "game/DuzeDataController.h"
#include "player/Duze.h"

namespace game {

// --- health, energy, shield ---

void Duze::ChangeHealth(float value, float cubeStateValue, bool isOneShotOneKill, const std::string& type,
                        bool forceChange) {
  (void)value;
  (void)cubeStateValue;
  (void)isOneShotOneKill;
  (void)type;
  (void)forceChange;
}

void Duze::ChangeStamina(float value, bool forceChange) {
  (void)value;
  (void)forceChange;
}

void Duze::KillDuze() {}

void Duze::ActivateShield() {}

void Duze::DisableShield() {}

bool Duze::isShieldActive() const { return ShieldEffect && ShieldEffect->activeSelf(); }

void Duze::StartVibrateForShield() {}

void Duze::ChangeShield() {}

void Duze::SetLaserGunOverheat(float val) { (void)val; }

void Duze::CoolDownLaserGun() {}

float Duze::GetStartHealth() { return static_cast<float>(DuzeDataController::GetMaxHealth()); }

float Duze::GetStartStamina() { return DuzeDataController::GetMaxStamina(); }

void Duze::TakeDamage(float percent) { (void)percent; }

void Duze::ReduceGas(float val) { (void)val; }

int32_t Duze::GetRemainedGasInPercent() const { return 0; }

int32_t Duze::GetRemainedIntegrityInPercent() const { return 0; }

void Duze::DecideLifeState() { AnimateWhileAlive(); }

// --- contacts and collecting ---

std::vector<std::string> Duze::GetCollectedItemIDs(bool removeValue) {
  (void)removeValue;
  return collectedItemIDs;
}

std::vector<std::string> Duze::GetClearedWaspNestIDs(bool removeValue) {
  (void)removeValue;
  return clearedWaspNestIDs;
}

void Duze::AddWaspNestToClearedWaspNests(const eng::Ref<eng::SceneObject>& gameObject) { (void)gameObject; }

void Duze::GrabItemByCollision(const eng::Ref<eng::SceneObject>& colGo) { (void)colGo; }

void Duze::NotifyCollisionListener(eng::Vector3 point) {
  collisionListener->collisionPoint = point;
  collisionListener->NotifyListener();
}

bool Duze::GetIsMineralNearby() { return mineralNearbyCounter > 0; }

void Duze::SetIsMineralNearby(bool val) { mineralNearbyCounter += val ? 1 : -1; }

void Duze::SetLastDropName(const std::string& d_name) { lastDropName = d_name; }

void Duze::SetLastDropTime() {}

bool Duze::CheckDropIsAvailableByLastDropTime() { return true; }

void Duze::StopBounce() { isBouncing = false; }

void Duze::ChangeIsBackpackFullAlertActive() { isBackpackFullAlertActive = false; }

void Duze::OnHitBegin(const eng::Hit2D& hit) { (void)hit; }

void Duze::OnHitStay(const eng::Hit2D& hit) { (void)hit; }

void Duze::OnParticleHit(const eng::ParticleHit& hit) { (void)hit; }

void Duze::OnOverlapStay3D(const eng::Overlap3D& overlap) { (void)overlap; }

void Duze::OnOverlapEnd3D(const eng::Overlap3D& overlap) { (void)overlap; }

}  // namespace game
