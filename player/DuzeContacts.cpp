// What the ship touches: pickups, minerals, enemies, bullets and terrain, and the level's tallies.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/LayerHelper.h"
#include "core/VexaLogger.h"
#include "creatures/EntityController.h"
#include "creatures/WaspNestUniqueID.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Convert.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/time/DateTime.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "game/VariableDataController.h"
#include "player/BubbleController.h"
#include "player/CollisionListener.h"
#include "player/Duze.h"
#include "player/EntityTransformController.h"
#include "player/GrabController.h"
#include "player/TransformOnContactController.h"
#include "player/WeaponOnOffController.h"
#include "screens/AutoUseConsumable.h"
#include "screens/ConsumableButtonController.h"
#include "screens/MineralPointer.h"
#include "world/MineralSettings.h"
#include "world/PointerAttach.h"
#include "world/SciencePointValue.h"
#include "world/Sounds.h"
#include "world/UniqueID.h"
#include "world/VibrationManager.h"

namespace game {

namespace {

using Consumables = ConsumableButtonController::Consumables;
using ContactType = TransformOnContactController::TransformOnContactType;

constexpr int32_t kHitVibrationMs = 200;
constexpr int32_t kHitVibrationAmplitude = 60;
// Taken off shieldDisplayValue per shielded hit, so a value of 1 reaches 0 after four hits.
constexpr float kShieldHitShare = 0.25f;
constexpr float kBounceSeconds = 0.3f;
constexpr float kBackpackAlertSeconds = 2.f;
// Thirty steps at 0.9 leave a mineral at about 4 percent of its size, since 0.9 to the power 30 is
// roughly 0.042.
constexpr int kCollectSteps = 30;
constexpr float kCollectShrink = 0.9f;
constexpr float kTerrainDamageScale = 0.5f;
// A flat amount for TakeDamage, used for terrain and storm hits whatever their strength; the
// ChangeHealth call beside it carries the scaled amount.
constexpr float kOlderGaugeHit = 20.f;

// One row of the table below. Names must match exactly and the first match wins; the views point
// at string literals, which live as long as the program.
struct SurfaceSound {
  std::string_view material;
  Sounds sound;
  float factor;
};

// Collision sounds by the other collider's material name; the factor scales terrain damage.
constexpr SurfaceSound kSurfaces[] = {
    {"GasOnGround", Sounds::collision_with_bubbles, 1.f},
    {"GasFlying", Sounds::collision_with_bubbles, 0.5f},
    {"GasTerrain", Sounds::stone_impact, 1.f},
    {"RuinTerrain", Sounds::vegetation, 1.f},
    {"RuinOnGround", Sounds::stone_impact, 1.f},
    {"RuinOnGroundVeg", Sounds::vegetation, 1.f},
    {"RuinFlying", Sounds::vegetation, 0.5f},
    {"DesertOnGround", Sounds::stone_impact, 1.f},
    {"DesertOnGroundVeg", Sounds::vegetation, 1.f},
    {"DesertFlying", Sounds::vegetation, 0.5f},
    {"WaterFallOnGround", Sounds::vegetation, 1.f},
    {"WaterFallFlying", Sounds::vegetation, 0.5f},
    {"VulcanOnGround", Sounds::stone_impact, 1.f},
    {"VulcanFlying", Sounds::stone_impact, 1.f},
    {"Electric", Sounds::duze_hit_electric, 1.f},
    {"Metallic", Sounds::metal_hit, 1.f},
};

void Play(Sounds sound, eng::Transform* at) { eng::AudioManager::Current().PlaySound(ToClip(sound), at); }

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Either the layer or the tag is enough. CollectMineral later uses the tag alone to decide which
// tally grows.
bool IsMineral(const eng::SceneObject& o) {
  return vexa::LayerHelper::LayerToName(o.layer()) == "Mineral" || o.CompareTag("ExchangeableMineral");
}

// A collectable's saved-state identifier, when it has one, joins the level's tally.
void RecordCollectedID(const eng::SceneObject& o) {
  if (const eng::Ref<UniqueID> id = o.GetComponent<UniqueID>())
    Duze::collectedItemIDs.push_back(id->_uniqueID);
}

// A pickup used or credited at once: tallied and gone at the end of the frame.
void TakeAway(const eng::Ref<eng::SceneObject>& o) {
  // The identifier is read before the object is destroyed. As removal waits for the end of the
  // frame, callers may still use the object's transform afterwards.
  RecordCollectedID(*o);
  eng::Object::Destroy(o);
}

// Seconds since 1970-01-01 UTC, whole.
int64_t UnixSeconds() {
  return (eng::DateTime::UtcNow() - eng::DateTime::UnixEpoch).Ticks() / eng::TimeSpan::TicksPerSecond;
}

}  // namespace

// --- contacts ---

float Duze::PlayCollisionSound(const eng::Collider2D* other) {
  // Without a sound the factor is 1, so a collider that has no material still gives unscaled
  // terrain damage.
  if (isDead || !other || !other->sharedMaterial()) return 1.f;
  const std::string& material = other->sharedMaterial()->name();
  // A material absent from the table keeps this general hit sound and a factor of 1.
  Sounds sound = Sounds::duze_hit_01;
  float factor = 1.f;
  for (const SurfaceSound& s : kSurfaces) {
    if (s.material == material) {
      sound = s.sound;
      factor = s.factor;
      break;
    }
  }
  Play(sound, transform());
  return factor;
}

// Handles a new contact in stages: restricted layers are dropped at once, then come sound,
// vibration and the noise notice, and only then the filters that guard pickups and damage.
void Duze::OnHitBegin(const eng::Hit2D& hit) {
  const eng::Ref<eng::SceneObject> o = hit.sceneObject;
  if (!o) return;
  if (Contains(RestrictedLayers, vexa::LayerHelper::LayerToName(o->layer()))) return;

  const float factor = PlayCollisionSound(hit.collider.get());
  if (!isDead && !isCubed && !IsMineral(*o))
    VibrationManager::Vibrate(kHitVibrationMs, kHitVibrationAmplitude);
  // This comes before the filters below, so the listener also hears of hits on ignored objects and
  // of hits while the ship is dead or cubed.
  NotifyCollisionListener(eng::Vector3(hit.point.x, hit.point.y, 0.f));

  if (Contains(IgnoreCollisionTags, o->tag()) || IsIgnored(*o) || isDead || isCubed) return;

  const std::string& layer = vexa::LayerHelper::LayerToName(o->layer());
  // Pickups with this component take effect on touch; the others go to the backpack through
  // CheckAndAddConsumable.
  const bool autoUse = static_cast<bool>(o->GetComponent<AutoUseConsumable>());
  if (IsMineral(*o)) {
    GrabMineral(o);
  } else if (layer == "Energy") {
    // A ship stopped or running dry takes any cell at once; otherwise only a marked one.
    const bool rescue = StopDuzeMovement || isEnergyRunningOut;
    // Rescue is tested beside the mark so that a stranded ship can refill from an ordinary cell,
    // even when the backpack is full.
    if (rescue || autoUse) {
      TakeAway(o);
      if (autoUse) Play(Sounds::powerup, nullptr);
      ChangeStamina(DuzeDataController::GetMaxStamina(), true);
      // The stop flags are cleared only if one of them caused the rescue, and only after the
      // stamina has been filled.
      if (rescue) {
        StopDuzeMovement = false;
        isEnergyRunningOut = false;
      }
      canCallMothership = true;
    } else {
      CheckAndAddConsumable(o, Consumables::Energy);
    }
  } else if (layer == "Shield") {
    if (autoUse) {
      TakeAway(o);
      Play(Sounds::pickup_1, o->transform());
      if (gameHandlerGo) {
        ActivateShield();
        if (gameHandlerGo->ShieldButton) {
          if (const auto button = gameHandlerGo->ShieldButton->GetComponent<ConsumableButtonController>())
            button->UseConsumable(true, true);
        }
      }
    } else {
      CheckAndAddConsumable(o, Consumables::Shield);
    }
  } else if (layer == "Repair") {
    if (autoUse) {
      TakeAway(o);
      Play(Sounds::powerup, nullptr);
      const float max = static_cast<float>(DuzeDataController::GetMaxHealth());
      ChangeHealth(max, max, false, "normal", true);
      if (EntityTransformController) EntityTransformController->UpdateTransformState();
      canCallMothership = true;
    } else {
      CheckAndAddConsumable(o, Consumables::Repair);
    }
  } else if (layer == "SciencePoint") {
    // The pickup is tallied and removed even when it carries no SciencePointValue; only the points
    // are then missing. The backpack limit doesn't apply.
    RecordCollectedID(*o);
    Play(Sounds::pickup_1, o->transform());
    if (const eng::Ref<SciencePointValue> points = o->GetComponent<SciencePointValue>())
      DuzeDataController::AddSciencePoint(points->Value);
    eng::Object::Destroy(o);
  } else if (layer == "Bullet" && isShieldActive()) {
    shieldDisplayValue -= kShieldHitShare;
  } else if (!o->CompareTag("Enemy")) {
    // Terrain damage grows with impact speed: a factor of 0.5 at a relative speed of 10 gives 2.5
    // times the health cost.
    const float damage = factor * hit.relativeVelocity.magnitude() * kTerrainDamageScale *
                         static_cast<float>(DuzeDataController::GetHealthCost());
    ChangeHealth(damage, 0.f, false, "normal", false);
    TakeDamage(kOlderGaugeHit);
  } else if (isShieldActive()) {
    // The shield takes the whole blow, so ApplyContactDamage isn't called and there is no bounce.
    // A wasp still loses its mutations and ends its attack.
    shieldDisplayValue -= kShieldHitShare;
    const eng::Ref<TransformOnContactController> contact = o->GetComponent<TransformOnContactController>();
    if (contact && contact->transformOnContactType == ContactType::Wasp) {
      IsInFight = false;
      if (const eng::Ref<EntityController> wasp = o->GetComponent<EntityController>())
        wasp->RemoveMutationAndStopAttack();
    }
  } else {
    ApplyContactDamage(*o, hit.point);
  }
}

// Works out the loss from whole-number divisions. With a maximum health of 100 and a setting of 5,
// an ordinary enemy takes 20; a wasp with three mutations takes 20 / 5 * 3 = 12, and one with none
// takes 4.
void Duze::ApplyContactDamage(eng::SceneObject& enemy, eng::Vector2 point) {
  const int32_t divisor =
      eng::FloatToInt(VariableDataController::GetVariableSettings("enemy_contact_damage"));
  // A setting of zero means no contact damage and also avoids dividing by zero; the wasp formula
  // below repeats the test.
  const int32_t base = divisor == 0 ? 0 : DuzeDataController::GetMaxHealth() / divisor;
  int32_t amount = base;
  float cubeChange = 0.f;
  const eng::Ref<TransformOnContactController> contact = enemy.GetComponent<TransformOnContactController>();
  const eng::Ref<EntityController> creature = enemy.GetComponent<EntityController>();
  if (contact) {
    if (contact->transformOnContactType == ContactType::Wasp) {
      IsInFight = false;
      // Counted before RemoveMutationAndStopAttack is called, because the damage depends on the
      // mutations the wasp had at the touch.
      const int32_t mutations = creature ? static_cast<int32_t>(creature->MutationList.size()) : 0;
      amount = (divisor == 0 ? 0 : base / divisor) * std::max(mutations, 1);
      if (creature) creature->RemoveMutationAndStopAttack();
    } else {
      if (creature) creature->CancelAttackDuze();
    }
    // Compared with the health before the loss, so the cube form is switched on ahead of a blow
    // that would use up what is left. Enemies without the contact component skip this and leave
    // cubeChange at 0.
    if (health <= static_cast<float>(amount) && EntityTransformController)
      EntityTransformController->EnableCubeDuze();
    cubeChange = -static_cast<float>(amount);
  }
  ChangeHealth(-static_cast<float>(amount), cubeChange, false, "normal", false);
  TakeDamage(static_cast<float>(amount));
  StartBounce(point, VariableDataController::GetVariableSettings("bounce_force"));
  if (contact && EntityTransformController) EntityTransformController->UpdateTransformState();
}

void Duze::OnHitStay(const eng::Hit2D& hit) {
  // A mineral that could not be taken at first touch, for example because the grab was full, gets
  // another try while contact lasts. GrabMineral refuses repeats.
  if (hit.sceneObject && IsMineral(*hit.sceneObject)) GrabMineral(hit.sceneObject);
}

void Duze::OnParticleHit(const eng::ParticleHit& hit) {
  if (!hit.system || !hit.system->sceneObject()->CompareTag("DesertStorm")) return;
  // The storm's particle start speed is the health loss itself: a start speed of 12 takes 12.
  ChangeHealth(-hit.system->startSpeed, 0.f, false, "normal", false);
  TakeDamage(kOlderGaugeHit);
  BounceBack(VariableDataController::GetVariableSettings("bounce_force"));
}

void Duze::OnOverlapStay3D(const eng::Overlap3D& other) {
  // The amount is the elapsed frame time, not a fixed amount for each call.
  if (other.CompareTag("Water")) TakeDamage(eng::Time::deltaTime());
}

void Duze::OnOverlapEnd3D(const eng::Overlap3D& other) {
  if (other.CompareTag("SonicField")) SetSonicState(false);
}

// With true the listed colliders become triggers, which overlap things instead of blocking them;
// leaving a sonic field makes them solid again.
void Duze::SetSonicState(bool state) {
  for (const eng::Ref<eng::Collider>& collider : NotTriggerColliders) {
    if (collider) collider->SetIsTrigger(state);
  }
}

bool Duze::IsIgnored(const eng::SceneObject& o) const {
  // Compares object identity, so another object with the same name or tag isn't ignored.
  return std::any_of(IgnoreSceneobjects.begin(), IgnoreSceneobjects.end(),
                     [&](const eng::Ref<eng::SceneObject>& ignored) { return ignored.get() == &o; });
}

// --- the backpack ---

void Duze::CheckAndAddConsumable(const eng::Ref<eng::SceneObject>& o, Consumables type) {
  // Set before the space check, so even a pickup that doesn't fit allows the call.
  canCallMothership = true;
  if (DuzeDataController::GetBackpackMax() - DuzeDataController::GetConsumableCountAll() <= 0) {
    // While one alert runs, further pickups are left alone. consumableObject then still names the
    // first one, whose collider has to be made solid again.
    if (isBackpackFullAlertActive) return;
    consumableObject = o;
    // As a trigger the pickup no longer blocks the ship while the alert is shown.
    if (const eng::Ref<eng::CapsuleCollider2D> capsule = o->GetComponent<eng::CapsuleCollider2D>())
      capsule->SetIsTrigger(true);
    isBackpackFullAlertActive = true;
    if (Bubble) {
      Bubble->SetActive(true);
      if (const eng::Ref<BubbleController> bubble = Bubble->GetComponent<BubbleController>())
        bubble->ChangeBubbleText(LanguageController::GetStringForKey("backpack_full"));
    }
    // The method is found by this name, so the string must change along with it.
    Invoke("ChangeIsBackpackFullAlertActive", kBackpackAlertSeconds);
    return;
  }
  Play(Sounds::pickup_1, transform());
  DuzeDataController::SetConsumableCount(type, 1, 1);
  TakeAway(o);
}

void Duze::ChangeIsBackpackFullAlertActive() {
  // The alert ends even when the pickup is gone; only a pickup that is still there turns solid.
  isBackpackFullAlertActive = false;
  if (!consumableObject) return;
  if (const eng::Ref<eng::CapsuleCollider2D> capsule =
          consumableObject->GetComponent<eng::CapsuleCollider2D>())
    capsule->SetIsTrigger(false);
}

// --- minerals ---

void Duze::GrabMineral(const eng::Ref<eng::SceneObject>& o) {
  const eng::Ref<GrabController> grab = GetComponentInChildren<GrabController>(true);
  // Only an empty grab can take a mineral, so one carried item holds off all the others.
  if (!grab || grab->HoldsItem()) return;
  // The mineral being pulled in may be released on the way: it is never taken a second time.
  if (collectingObject.get() == o.get() && isAlreadyCollecting) return;
  Play(Sounds::pickup_1, transform());
  if (gameHandlerGo && gameHandlerGo->mineralPointer) {
    if (const eng::Ref<PointerAttach> pointer = o->GetComponent<PointerAttach>())
      gameHandlerGo->mineralPointer->DestroyPointer(pointer->MineralPointerSceneObject);
  }
  // An active beam is ended before the mineral is taken, through the weapon button that controls
  // it.
  if (isUsingBeam) {
    if (const eng::Ref<WeaponOnOffController> weaponButton = WeaponOnOffController::FindButton())
      weaponButton->FinishWeaponModifiers();
  }
  RecordCollectedID(*o);
  // The grab takes hold first and the collecting routine starts next; CollectMineral frees the
  // grab again when it ends.
  grab->GrabItemByCollision(o, true);
  GrabItemByCollision(o);
}

void Duze::GrabItemByCollision(const eng::Ref<eng::SceneObject>& colGo) {
  if (isAlreadyCollecting || !colGo) return;
  const eng::Ref<MineralSettings> settings = colGo->GetComponent<MineralSettings>();
  // A mineral without settings is worth 1.
  StartRoutine("CollectMineral", CollectMineral(colGo, settings ? settings->MineralValue : 1));
}

// Shrinks the mineral, credits it and then frees the grab. The reference is passed by value
// because the routine outlives the call that started it and needs its own copy across the yields.
eng::Routine Duze::CollectMineral(eng::Ref<eng::SceneObject> m, int32_t value) {
  isAlreadyCollecting = true;
  collectingObject = m;
  // Particle systems are gathered once and shrunk separately from the mineral, including any that
  // disappear along the way, which are skipped.
  const std::vector<eng::Ref<eng::ParticleSystem>> particles =
      m->GetComponentsInChildren<eng::ParticleSystem>(true);
  const eng::Vector3 shrink(kCollectShrink, kCollectShrink, kCollectShrink);
  for (int i = 0; i < kCollectSteps; ++i) {
    co_yield eng::WaitEndOfFrame{};
    // The mineral may have been destroyed during the wait. Nothing is credited then, but the
    // release and the resets below still run.
    if (!m) break;
    for (const eng::Ref<eng::ParticleSystem>& ps : particles) {
      if (ps) ps->transform()->SetLocalScale(eng::Vector3::Scale(ps->transform()->localScale(), shrink));
    }
    m->transform()->SetLocalScale(eng::Vector3::Scale(m->transform()->localScale(), shrink));
    co_yield nullptr;
  }
  if (m) {
    // Exchangeable minerals add only their RobitValue to oresVal, or 0 without settings; the value
    // passed in counts for ordinary minerals alone.
    if (m->CompareTag("ExchangeableMineral")) {
      const eng::Ref<MineralSettings> settings = m->GetComponent<MineralSettings>();
      const int32_t robit = settings ? settings->RobitValue : 0;
      oresVal += robit;
      VexaLogger::Log(std::to_string(robit) + " Robit!");
    } else {
      mineralCount += 1;
      mineralVal += value;
    }
    // Always gone once counted: a mineral left in contact would be collected again.
    eng::Object::Destroy(m);
  }
  const eng::Ref<GrabController> grab = GetComponentInChildren<GrabController>(true);
  if (grab && grab->HoldsItem()) grab->ReleaseItem(false, true);
  // Cleared only after the release, so until then a contact with the same mineral is still refused
  // by GrabMineral.
  collectingObject = nullptr;
  isAlreadyCollecting = false;
}

// --- bounce ---

void Duze::StartBounce(eng::Vector2 point, float force) {
  // A zero point stands for no known contact, and the ship is then pushed up and to the right.
  // Otherwise it moves straight away from the contact: a hit directly to its right gives a
  // velocity of (-force, 0).
  eng::Vector2 direction = point == eng::Vector2::zero
                               ? eng::Vector2(-1.f, -1.f)
                               : point - eng::Vector2(transform()->position().x, transform()->position().y);
  direction = direction.normalized();
  isBouncing = true;
  if (playerBody) playerBody->SetVelocity(-direction * force);
  // The state lasts 0.3 s and ends through StopBounce, which is looked up by name.
  Invoke("StopBounce", kBounceSeconds);
}

void Duze::StopBounce() { isBouncing = false; }

void Duze::BounceBack(float force) {
  (void)force;  // the push comes from the storm itself: only the input lock applies
  isBouncing = true;
  Invoke("StopBounce", kBounceSeconds);
}

void Duze::StopMovementWithVelocity() {
  if (playerBody) playerBody->SetVelocity(eng::Vector2::zero);
}

void Duze::MagnetMinerals() {
  const eng::Vector3 centre = transform()->position();
  std::vector<eng::Ref<eng::Collider>> found;
  eng::Physics::OverlapSphere(centre, MagnetRadius, found, MagnetLayer);
  for (const eng::Ref<eng::Collider>& collider : found) {
    // The negative force turns the explosion into a pull towards the ship. Colliders without a
    // rigidbody are skipped.
    if (const eng::Ref<eng::Rigidbody> body = collider ? collider->attachedRigidbody() : nullptr)
      body->AddExplosionForce(-MagnetForce, centre, MagnetRadius);
  }
}

// --- noise, tallies and drops ---

void Duze::NotifyCollisionListener(eng::Vector3 point) {
  // Stored before the notice goes out, so that the listener finds the point of this hit.
  collisionListener->collisionPoint = point;
  collisionListener->NotifyListener();
}

// With removeValue the list is handed over and left empty, so the same identifiers aren't returned
// twice; without it the caller gets a copy and the tally stays.
std::vector<std::string> Duze::GetCollectedItemIDs(bool removeValue) {
  if (!removeValue) return collectedItemIDs;
  return std::exchange(collectedItemIDs, {});
}

std::vector<std::string> Duze::GetClearedWaspNestIDs(bool removeValue) {
  if (!removeValue) return clearedWaspNestIDs;
  return std::exchange(clearedWaspNestIDs, {});
}

void Duze::AddWaspNestToClearedWaspNests(const eng::Ref<eng::SceneObject>& nest) {
  if (!nest) return;
  // A nest without an identifier component leaves no entry.
  if (const eng::Ref<WaspNestUniqueID> id = nest->GetComponent<WaspNestUniqueID>())
    clearedWaspNestIDs.push_back(id->_uniqueID);
}

// A counter instead of a flag, because several minerals can be near at once: with two in range and
// one leaving, the count is 1 and the answer stays true. Every true needs a matching false.
void Duze::SetIsMineralNearby(bool val) { mineralNearbyCounter += val ? 1 : -1; }
bool Duze::GetIsMineralNearby() { return mineralNearbyCounter > 0; }

void Duze::SetLastDropName(const std::string& d_name) { lastDropName = d_name; }
void Duze::SetLastDropTime() { lastDropTime = UnixSeconds(); }

bool Duze::CheckDropIsAvailableByLastDropTime() {
  // The table's value counts seconds, whatever its name says.
  const double limit = VariableDataController::GetVariableSettings("drop_time_limit_minutes");
  // The limit must be exceeded: with a value of 60, a drop is refused at 60 elapsed seconds and
  // available at 61.
  return limit < static_cast<double>(UnixSeconds() - lastDropTime);
}

}  // namespace game
