// The ship's creation, its frame, the shared statics and the heat.
#include "player/Duze.h"

#include <algorithm>

#include "creatures/FieldOfView.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/AbilityTypes.h"
#include "game/DuzeDataController.h"
#include "game/GameControl.h"
#include "game/GameHandler.h"
#include "world/FoVController.h"
#include "world/MiningZone.h"
#include "world/Sounds.h"

namespace game {

Duze::Duze() {
  // A whole number 1 to 99 from a newly made generator (none without a world: tests that make
  // a ship outside one keep 1).
  if (eng::World::Current() != nullptr) rnd = eng::Random::TimeSeeded().Range(1, 100);
}

// The numbered steps build on each other: 9 reads the body found in 3, and 12 reads the handler
// found in 8. The shared gauges and tallies restart here for each new ship, while the identifier
// lists and the per-level maxima are left as they are.
void Duze::VexaAwake() {
  VexaSingleton<Duze>::VexaAwake();
  // 1. The ground ray starts inside the ship's own collider: such queries skip it from now on.
  eng::Physics2D::SetQueriesStartInColliders(false);
  // 2. The overheat visuals work from the statics.
  duzeSkinnedMeshRenderer = duzeMeshRenderer;
  duzeOverheatSmokePS = duzeOverheatSmoke;
  if (ShieldEffectParticleSystem) {
    if (eng::Ref<eng::ParticleSystemRenderer> r = ShieldEffectParticleSystem->renderer()) {
      if (eng::Ref<eng::Material> m = r->sharedMaterial())
        shieldMaterialTintColor = m->GetColor("_TintColor");
    }
  }
  // 3.
  FaceAngle = 0.f;
  // Interim values: step 6 sets both gauges to their maxima of 10.
  CurrentGas = 100.f;
  CurrentIntegrity = 100.f;
  playerBody = GetComponent<eng::Rigidbody2D>();
  // 4. Joysticks (any may be absent).
  eng::World& world = eng::World::Require();
  if (eng::Ref<eng::SceneObject> joystick = world.FindWithTag("Joystick")) {
    _fixedJoystick = joystick->GetComponent<eng::FixedJoystick>();
    _floatingJoystick = joystick->GetComponent<eng::FloatingJoystick>();
    _dynamicJoystick = joystick->GetComponent<eng::DynamicJoystick>();
  }
  if (eng::Ref<eng::SceneObject> shootJoystick = world.FindWithTag("ShootJoystick")) {
    _dynamicShootJoystick = shootJoystick->GetComponent<eng::DynamicJoystick>();
    // Hidden only after its component has been stored; _dynamicShootJoystick is then the ship's
    // way back to it.
    if (_dynamicShootJoystick) _dynamicShootJoystick->sceneObject()->SetActive(false);
  }
  // 5.
  stamina = DuzeDataController::GetMaxStamina();
  health = static_cast<float>(DuzeDataController::GetMaxHealth());
  cubeState = static_cast<float>(DuzeDataController::GetMaxHealth());
  shieldDisplayValue = 1.f;
  overheat = 0.f;
  laserGunOverheat = 0.f;
  mineralVal = 0;
  oresVal = 0;
  mineralCount = 0;
  clearedWaspNestCount = 0;
  isLaserGunOverheated = false;
  isLaserGunCooldownStarted = false;
  canCallMothership = true;
  // 6.
  MaxIntegrity = 10.f;
  MaxGas = 10.f;
  CurrentIntegrity = MaxIntegrity;
  CurrentGas = MaxGas;
  if (playerBody) playerBody->SetDrag(1.f);
  DisableShield();
  ResetWeapons();
  // 7.
  NotTriggerColliders.clear();
  for (const eng::Ref<eng::Collider>& c : GetComponentsInChildren<eng::Collider>()) {
    // Only colliders that start out solid are kept, and none on the ship's own object.
    // SetSonicState sets the trigger flag of the whole list, so a collider that was a trigger from
    // the start would lose that state when the flag is switched off.
    if (c->sceneObject() != sceneObject() && !c->isTrigger()) NotTriggerColliders.push_back(c);
  }
  // 8.
  if (eng::Ref<eng::SceneObject> handler = world.Find("GameHandler"))
    gameHandlerGo = handler->GetComponent<GameHandler>();
  // 9.
  if (playerBody) duzeVelocity = playerBody->velocity();
  // 10.
  duzeEngineSound =
      eng::AudioManager::Current().PlaySoundLoop(static_cast<int32_t>(Sounds::duze_engine), transform());
  // 11. The laser entry switches to the spider-drone gun with that ability.
  const bool spiderDroneGun = DuzeDataController::GetAbility(AbilityTypes::SpiderDroneGun);
  for (Weapon& w : WeaponList) {
    // Entries without a model are passed over, and the search ends at the first laser that has
    // one. The flag follows the ability even when the entry has no alternate object.
    if (w.id != Weapons::Laser || !w.weapon) continue;
    if (w.alternate) w.alternate->SetActive(spiderDroneGun);
    w.isUsingAlternateVersion = spiderDroneGun;
    break;
  }
  // 12.
  if (gameHandlerGo && gameHandlerGo->MainCamera)
    foVController = gameHandlerGo->MainCamera->GetComponent<FoVController>();
}

// The order matters: the drain reads the commanded velocity, so it follows the movement input, and
// the life decision comes after the drain so that it sees the energy left in this frame.
void Duze::Tick() {
  UpdateRotationTargets();
  SteadyRotation();
  ReadMovementInput();
  UpdateShootingInput();
  UpdateViewRadius();
  DrainStamina();
  DecideLifeState();
  CheckGroundDistance();
}

// Sets the radius of the view cone object only; AutoShootTargetController::FindTargets uses its
// own ranges of 5 and 10.
void Duze::UpdateViewRadius() {
  if (!FieldOfViewGo || !FieldOfViewGo->activeInHierarchy()) return;
  if (eng::Ref<FieldOfView> fov = FieldOfViewGo->GetComponent<FieldOfView>())
    fov->viewRadius = isInBossFight ? 8.f : 3.f;
}

void Duze::DrainStamina() {
  // Charged for the commanded velocity, not the body's real one, so a ship held against a wall by
  // its input still pays.
  if (duzeVelocity != eng::Vector2::zero) ChangeStamina(-DuzeDataController::GetStaminaCost(), false);
}

// The limits are tested before the step is added. From 95, a step of 10 gives 105; another 10 then
// sets 100, while a step of -3 from 105 gives 102. Each call that ends at 100 or more costs one
// health, even a cooling step or a step of 0.
void Duze::SetOverheat(float val) {
  float h = overheat;
  if (val > 0.f && h >= 100.f)
    h = 100.f;
  else if (val < 0.f && h <= 0.f)
    h = 0.f;
  else
    h += val;  // one step may pass 100 or 0
  overheat = h;
  // Past the rate limit, the shield and the tutorial rule, but never below empty.
  if (h >= 100.f) health = std::max(health - 1.f, 0.f);
  if (duzeSkinnedMeshRenderer) {
    for (const eng::Ref<eng::Material>& m : duzeSkinnedMeshRenderer->materials()) {
      if (m) m->SetFloat("_Heat_Level", h / 100.f);
    }
  }
  // Smoke starts just above 70 and grows by 2 per degree: 80 gives 60 - 20 * 2 = 20, 100 gives 60,
  // and an overshoot to 105 gives 70.
  if (duzeOverheatSmokePS) duzeOverheatSmokePS->rateOverTime = h > 70.f ? 60.f - (100.f - h) * 2.f : 0.f;
}

int32_t Duze::GetMineralCount(bool removeValue) {
  // Copied before the reset, so the caller receives the tally that is being cleared.
  const int32_t value = mineralCount;
  if (removeValue) mineralCount = 0;
  return value;
}

int32_t Duze::GetMineralVal(bool removeValue) {
  const int32_t value = mineralVal;
  if (removeValue) mineralVal = 0;
  return value;
}

void Duze::SetMineralNearbyCounterDefault() { mineralNearbyCounter = 0; }

eng::Vector3 Duze::GetPosition() const { return transform()->position(); }

eng::Ref<eng::Transform> Duze::GetTransform() const { return transform(); }

void Duze::BecameInvisible() {
  sceneObject()->SetActive(false);
  GameControl::MotherLostDuze();
}

eng::Vector3 Duze::CurrentForce() const { return eng::Vector3::Scale(CurrentNormalizedForce, GasPower); }

void Duze::SetPosition(eng::Vector3 pos) { transform()->SetPosition(pos); }

eng::Vector3 Duze::GetTrunkPosition() const { return Trunk ? Trunk->position() : eng::Vector3{}; }

void Duze::Move(eng::Vector3 touchPosition) {
  CurrentNormalizedForce = {0.5f - touchPosition.x, 0.5f - touchPosition.y, -touchPosition.z};
}

// Does nothing unless Beam holds a line renderer. The point count is raised to 2 first because
// points 0 and 1 are written; further points stay where they were.
void Duze::DrawBeam(eng::Vector3 pos) {
  if (const eng::Ref<eng::LineRenderer> line = Beam.As<eng::LineRenderer>()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, GetPosition());
    line->SetPosition(1, pos);
  }
}

// The renderer stays on; its first two points are both moved to the origin, which leaves a segment
// of no length between them.
void Duze::ClearBeam() {
  if (const eng::Ref<eng::LineRenderer> line = Beam.As<eng::LineRenderer>()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, {});
    line->SetPosition(1, {});
  }
}

// Takes 0.2 per second off every axis, with no lower limit. A scale of 1 reaches 0 after 5
// seconds, so the caller decides when to stop; t must not be empty.
void Duze::LowerObject(const eng::Ref<eng::Transform>& t) {
  const float d = 0.2f * eng::Time::deltaTime();
  const eng::Vector3 s = t->localScale();
  t->SetLocalScale({s.x - d, s.y - d, s.z - d});
}

void Duze::ConsumeObject(const eng::Ref<eng::Transform>& t) {
  (void)t;  // the carried ore is connectedObject
  StartRoutine("Consume", Consume());
}

// Runs for 60 frames, so its duration depends on the frame rate. The scale shrinks by 5 percent a
// frame, down to about 0.046 of its start (0.95 to the power 60), while gas drains by time: 10
// units if the 60 frames take one second.
eng::Routine Duze::Consume() {
  for (int i = 0; i < 60; ++i) {
    // Checked again every frame, because connectedObject is shared and may change or empty while
    // the routine is suspended.
    if (connectedObject) {
      const eng::Vector3 s = connectedObject->transform()->localScale();
      connectedObject->transform()->SetLocalScale(s * 0.95f);
    }
    if (ConsumEffect) ConsumEffect->Emit(1);
    CurrentGas -= 10.f * eng::Time::deltaTime();
    co_yield nullptr;
  }
  if (connectedObject) eng::Object::Destroy(connectedObject);
  connectedObject = nullptr;
  MiningZone::AddOreCount();
}

// Covers the shared state only; the fields of a ship that is still alive keep their values.
// Stamina, health and cubeState go to 0 here, and the next ship's VexaAwake fills them to their
// maxima.
void Duze::ResetForTests() {
  stamina = 0.f;
  health = 0.f;
  cubeState = 0.f;
  overheat = 0.f;
  laserGunOverheat = 0.f;
  isLaserGunOverheated = false;
  isLaserGunCooldownStarted = false;
  CurrentNormalizedForce = {};
  CurrentAmbientSpeed = {};
  minY = 0.f;
  maxY = 0.f;
  mineralNearbyCounter = 0;
  mineralCount = 0;
  mineralVal = 0;
  oresVal = 0;
  maxMineralCount = 0;
  maxMineralVal = 0;
  collectedItemIDs.clear();
  clearedWaspNestIDs.clear();
  duzeSkinnedMeshRenderer = nullptr;
  duzeOverheatSmokePS = nullptr;
  _shieldAudio = {};
  lastDropName.clear();
  lastDropTime = 0;
  objectToConnect = nullptr;
  connectedObject = nullptr;
  instance = nullptr;
}

}  // namespace game
