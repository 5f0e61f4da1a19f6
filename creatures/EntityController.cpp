// The generic creature: set-up, states, sensing, attack, shots, damage, cure and death.
#include "creatures/EntityController.h"

#include <cmath>
#include <string>

#include "core/LayerHelper.h"
#include "creatures/EntityBullet.h"
#include "creatures/FieldOfView.h"
#include "creatures/TestNewMovement.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Contacts2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/VariableDataController.h"
#include "player/CollisionListener.h"
#include "player/Duze.h"
#include "world/CubeVsBabyController.h"
#include "world/ElementHealth.h"
#include "world/Sounds.h"

namespace game {

namespace {

constexpr float kNearDuzeDistance = 10.f;
constexpr float kFovShowDelay = 0.5f;
// Time that StopAttacking must add up before it gives up the attack.
constexpr float kOutOfSightSeconds = 2.f;
// Written to contactTime once a fight begins, so that the threshold tests in Tick and OnOverlapEnd
// see a long contact at once. This works as long as EntityAttackTimeThreshold stays below it.
constexpr float kAttackContactTime = 100.f;
constexpr float kPassiveFleeSpeed = 0.7f;
// Half the width of the band around startPos, along x only, in which a cube notices noise.
constexpr float kNoiseReach = 3.5f;

void PlayAt(Sounds sound, eng::Transform* at) {
  (void)eng::AudioManager::Current().PlaySound(ToClip(sound), at);
}

}  // namespace

// Asks Initialized first, because a singleton's Instance() may search for an object or create one.
// The result can be null at any time, for instance while a scene is torn down, so callers have to
// test it.
Duze* EntityController::Ship() {
  if (!Duze::Initialized()) return nullptr;
  return Duze::Instance().get();
}

// ======================= set-up and start ===================================================

void EntityController::OnCreated() {
  const eng::Vector3 position = transform()->position();
  startPos = position;
  hasMutation = !MutationList.empty();
  // Keeps the configured behaviour, since damage and the loss of a mutation overwrite the current
  // one.
  DefaultEntityBehaviour = CurrentEntityBehaviour;

  // Creatures of the first planet never have shields.
  if (Shield) {
    // Has to be settled before the health bar is made, as the bar copies ShieldEnabled into
    // AllowShield. Without a Shield object the flag stays as configured and ChangeHealth still
    // drains currentShield.
    ShieldEnabled = ShieldEnabled && AppController::PLANET_LEVEL_PREFIX != "Level";
    Shield->SetActive(ShieldEnabled);
  }

  currentHealth = MaxHealth;
  currentShield = MaxShield;

  // The bar is optional: if the template or its ElementHealth is absent, elementHealth stays unset
  // and ChangeHealth skips it.
  eng::Ref<eng::SceneObject> bar = world().InstantiateTemplate("GUI/ElementHealth", transform());
  if (bar) {
    if (eng::Ref<ElementHealth> element = bar->GetComponent<ElementHealth>()) {
      element->y_offset = 0.35f;
      element->width = 0.5f;
      element->height = 0.025f;
      element->z_offset = CurrentEntityType == EntityType::Wasp ? -0.17f : 0.f;
      element->ParentElement = eng::Ref<eng::SceneObject>(sceneObject());
      element->EntityControllerElement = eng::Ref<EntityController>(this);
      element->AllowShield = ShieldEnabled;
      element->ElementSpriteRenderer = GetComponent<eng::SpriteRenderer>();
      elementHealth = element;
    }
  }

  // Worked out once, so a later change of ShootingSpeed does not reach the interval by itself.
  waitBetweenBullets = GetSpeedValueForShootSpeed(ShootingSpeed);
  idleStartPos = position;
}

void EntityController::OnStarted() {
  PlayIdleSound();
  // The rest is for cubes: here only they subscribe to noise and look up a field of view.
  if (CurrentEntityType != EntityType::Cube) return;
  if (Duze* ship = Ship(); ship && ship->collisionListener) {
    // The listener is remembered so that OnDestroyed unsubscribes from this very one, even if the
    // ship has gone or been replaced.
    noiseSource_ = ship->collisionListener;
    noiseSource_->ProcessCompleted += CollisionListener::Notify(this, &EntityController::OnNoise);
  }
  if (FieldOfViewGo) _fieldOfView = FieldOfViewGo->GetComponent<FieldOfView>();
}

// Gives the seconds between shots, so a faster setting means a smaller number: Slowest waits 0.8 s
// (1.25 shots a second), Fastest 0.2 s (5 a second). The last return covers values outside the
// enumerators.
float EntityController::GetSpeedValueForShootSpeed(ShootSpeed speed) {
  switch (speed) {
    case ShootSpeed::Slowest:
      return 0.8f;
    case ShootSpeed::Slow:
      return 0.6f;
    case ShootSpeed::Fast:
      return 0.4f;
    case ShootSpeed::Fastest:
      return 0.2f;
  }
  return 0.2f;
}

void EntityController::PlayIdleSound() {
  // Lets callers ask for the sound repeatedly without stacking loops.
  if (_entitySound.isPlaying()) return;
  switch (CurrentEntityType) {
    case EntityType::Wasp: {
      // Wasps are told apart by the object's name, and the match is case-sensitive.
      const bool warrior = sceneObject()->name().find("warrior") != std::string::npos;
      _entitySound = eng::AudioManager::Current().PlaySoundLoop(
          ToClip(warrior ? Sounds::bee_buzz_large : Sounds::bee_buzz_small), transform());
      break;
    }
    case EntityType::Cube:
      _entitySound = eng::AudioManager::Current().PlaySoundLoop(ToClip(Sounds::cube_idle), transform());
      break;
    case EntityType::SquidBlob:
      break;
  }
}

// Takes the handle by reference and resets it, so the field no longer refers to the stopped loop.
void EntityController::StopLoop(eng::AudioSource& loop) {
  if (loop.isPlaying()) loop.Stop();
  loop = eng::AudioSource();
}

// ======================= state change =======================================================

void EntityController::ChangeEntityState(EntityState state) {
  // Everything that depends on the state follows from this one call. It also overwrites
  // currentAttackSpeed, so a caller that wants another speed must set it afterwards, as
  // PhysicsTick does for passive flight.
  CurrentState = state;
  ChangeAnimation(state);
  ChangeCollider(state);
  ChangeAttackSpeed(state);
}

void EntityController::ChangeAnimation(EntityState state) {
  if (state == EntityState::Dead) {
    if (EntityAnimaton) EntityAnimaton->Stop();
    return;
  }
  const char* clip = nullptr;
  if (state == EntityState::Idle) {
    switch (CurrentEntityType) {
      case EntityType::Cube:
        // The upper bound is exclusive, so the draw is 1 to 99: 51 to 99 pick the first clip (49
        // values) and 1 to 50 the second.
        clip = eng::Random::Shared().Range(1, 100) > 50 ? "cube_idle_01" : "cube_idle_02";
        break;
      case EntityType::SquidBlob:
        clip = "squidblob_idle";
        break;
      case EntityType::Wasp:
        clip = "fly_idle";
        break;
    }
  } else {
    switch (CurrentEntityType) {
      case EntityType::Cube:
        clip = "cube_alert";
        break;
      case EntityType::SquidBlob:
        clip = "squidlob_walk";
        break;
      case EntityType::Wasp:
        clip = "fly_idle";
        break;
    }
  }
  if (EntityAnimaton && clip) EntityAnimaton->Play(clip);
}

// The detector works only in Alert and Idle. Entering either state also stops the idle loop, which
// is why StopAttacking and OnOverlapEnd call PlayIdleSound after the state change and not before
// it.
void EntityController::ChangeCollider(EntityState state) {
  const bool on = state == EntityState::Alert || state == EntityState::Idle;
  if (Detector) Detector->SetEnabled(on);
  if (on) StopLoop(_entitySound);
}

void EntityController::ChangeAttackSpeed(EntityState state) {
  switch (state) {
    case EntityState::Alert:
    case EntityState::Idle:
    case EntityState::Dead:
      currentAttackSpeed = 0.f;
      break;
    case EntityState::Damaged:
      currentAttackSpeed = DamagedAttackSpeed;
      break;
    case EntityState::Attack:
    case EntityState::Flee:
      currentAttackSpeed = AttackSpeed;
      break;
  }
}

// ======================= frame and physics steps ============================================

void EntityController::Tick() {
  Duze* ship = Ship();
  const eng::Vector3 position = transform()->position();

  if (ship) {
    const eng::Vector3 shipPos = ship->GetPosition();
    // Distance in the x-y plane; depth is ignored.
    const float d = eng::Vector2::Distance({shipPos.x, shipPos.y}, {position.x, position.y});
    isNearDuze = d < kNearDuzeDistance;
    // isFoVStarted acts as a latch, so the view is switched only when the ship crosses the limit
    // and not on every frame. A distance of exactly 10 counts as far.
    if (isFoVStarted && !isNearDuze) {
      if (_fieldOfView) {
        _fieldOfView->isDuzeNear = false;
        _fieldOfView->StopFov();
      }
      isFoVStarted = false;
    }
    if (!isFoVStarted && d < kNearDuzeDistance) {
      isFoVStarted = true;
      if (_fieldOfView) {
        _fieldOfView->isDuzeNear = true;
        _fieldOfView->SwitchVisualizedViewState(true, kFovShowDelay);
      }
    }
  }

  // ChangeHealth only lowers the number; death itself happens here on a following Tick. The state
  // test keeps the effect and the destruction from repeating while the creature stays Dead.
  if (currentHealth <= 0.f && CurrentState != EntityState::Dead) {
    ChangeEntityState(EntityState::Dead);
    currentAttackSpeed = 0.f;
    SpawnEffect(DeathEffect);
    CancelAttackDuze();
    eng::Object::Destroy(sceneObject());
  }

  // Damaged is a passing state: the first Tick to see it turns it into Attack or Flee, unless
  // PhysicsTick has already turned it into Flee.
  if (CurrentState == EntityState::Damaged) {
    contactTime = kAttackContactTime;
    ChangeEntityState(IsHostile() ? EntityState::Attack : EntityState::Flee);
    if (CurrentEntityBehaviour == EntityBehaviour::Unfriendly) StartAttacking();
    return;
  }
  if (CurrentState == EntityState::Alert) {
    if (contactTime > EntityAttackTimeThreshold && IsHostile()) StartAttacking();
    // StartAttacking may just have set Attack, and returning here leaves the first chase step to
    // the next Tick.
    if (contactTime > EntityAttackTimeThreshold) return;
  }
  // Straight chase that never overshoots: at speed 2 and a frame of 0.02 s the step is at most
  // 0.04 units. Squid blobs are left out.
  if (CurrentState == EntityState::Attack && CurrentEntityType != EntityType::SquidBlob && ship) {
    transform()->SetPosition(eng::Vector3::MoveTowards(position, ship->GetPosition(),
                                                       currentAttackSpeed * eng::Time::deltaTime()));
  }
}

void EntityController::PhysicsTick() {
  if (disableMove) return;
  Duze* ship = Ship();
  // A cubed ship is no target, so a hostile creature that is Damaged at that moment drops to the
  // next branch and flees.
  const bool turnsToShip = IsHostile() &&
                           (CurrentState == EntityState::Attack || CurrentState == EntityState::Damaged) &&
                           !(ship && ship->isCubed);
  if (turnsToShip) {
    RotateTowardsDuze();
  } else if (CurrentState == EntityState::Damaged ||
             (CurrentState == EntityState::Alert && CurrentEntityBehaviour == EntityBehaviour::Scared)) {
    ChangeEntityState(EntityState::Flee);
    // Must follow the state change, which has just set currentAttackSpeed to AttackSpeed for Flee.
    currentAttackSpeed = kPassiveFleeSpeed;
  } else if (CurrentState == EntityState::Flee && CurrentEntityBehaviour == EntityBehaviour::Scared) {
    RotateTowardsTargetPosition(patrolTargetPoint);
  } else if (CurrentState == EntityState::Idle) {
    if (eng::Ref<eng::CircleCollider2D> circle = GetComponent<eng::CircleCollider2D>())
      circle->SetEnabled(true);
    SetIdleStartPoint();
    RotateTowardsTargetPosition(patrolTargetPoint);
  }
  // Asked on every physics step; the shooting flag inside EnemyShootAttack sets the actual pace.
  if (CurrentEntityBehaviour == EntityBehaviour::Aggressive && CurrentState == EntityState::Attack)
    EnemyShootAttack();
}

// ======================= attack =============================================================

void EntityController::StartAttacking() {
  // Reset before the early return on purpose of order: calls made during an attack restart the
  // out-of-sight count, so StopAttacking needs an unbroken absence.
  outOfFOVTime = 0.f;
  if (CurrentState == EntityState::Attack || _alertSound.isPlaying()) return;
  // Squid blobs, and wasps that are not Unfriendly, run away instead of fighting.
  if (CurrentEntityType == EntityType::SquidBlob ||
      (CurrentEntityType == EntityType::Wasp && CurrentEntityBehaviour != EntityBehaviour::Unfriendly)) {
    RunForYourLife();
    return;
  }
  if (CurrentEntityType == EntityType::Cube) {
    StopLoop(_entitySound);
    _alertSound = eng::AudioManager::Current().PlaySoundLoop(ToClip(Sounds::cube_alert), transform());
  }
  if (Duze* ship = Ship()) ship->IsInFight = true;
  // The mover is switched off because Tick now sets the position directly; StopAttacking switches
  // it on again.
  if (eng::Ref<TestNewMovement> mover = Mover()) {
    mover->CancelInvoke("UpdatePath");
    mover->SetEnabled(false);
  }
  ChangeEntityState(EntityState::Attack);
  contactTime = kAttackContactTime;
  currentAttackSpeed = AttackSpeed;
}

void EntityController::StopAttacking() {
  if (CurrentState != EntityState::Attack) return;
  // Counts frame time, so this is meant to be called once per frame while the ship is out of
  // sight. At 0.02 s per frame the attack ends after about 100 calls.
  outOfFOVTime += eng::Time::deltaTime();
  if (outOfFOVTime < kOutOfSightSeconds) return;
  contactTime = 0.f;
  outOfFOVTime = 0.f;
  if (Duze* ship = Ship()) ship->IsInFight = false;
  ChangeEntityState(EntityState::Idle);
  if (eng::Ref<TestNewMovement> mover = Mover()) mover->SetEnabled(true);
  UpdatePathMovement(startPos, true, false);
  // StartAttacking returns early while this loop plays, so it has to stop before another attack
  // can begin.
  StopLoop(_alertSound);
  PlayIdleSound();
}

// ======================= detector ===========================================================

bool EntityController::IsPlayer(const eng::SceneObject& other) const {
  // Objects on the "Friend" layer count as well as the ship, whereas OnOverlapEnd reacts to the
  // ship's tag alone.
  return other.CompareTag("DUZE") || vexa::LayerHelper::LayerToName(other.layer()) == "Friend";
}

void EntityController::OnOverlapBegin(const eng::Overlap2D& other) {
  if (!other.sceneObject || !IsPlayer(*other.sceneObject)) return;
  switch (CurrentEntityType) {
    case EntityType::Wasp:
      if (!isReadyToRunAway)
        WaspStartPatrol();
      else
        StartAttacking();
      break;
    case EntityType::SquidBlob:
      StartAttacking();
      break;
    case EntityType::Cube:
      if (canPatrol) StartPatrol();
      break;
  }
}

void EntityController::OnOverlapStay(const eng::Overlap2D& other) {
  if (!other.sceneObject || !IsPlayer(*other.sceneObject)) return;
  contactTime += eng::Time::deltaTime();
  const eng::Ref<TestNewMovement> mover = Mover();
  // A creature without a mover, or whose mover already has leave to move, only gathers contact
  // time here.
  if (!mover || mover->allowMove) return;
  if (CurrentEntityType == EntityType::Wasp && !isReadyToRunAway)
    WaspStartPatrol();
  else
    RunForYourLife();
}

void EntityController::OnOverlapEnd(const eng::Overlap2D& other) {
  // Once contact has passed the threshold, leaving the detector changes nothing, and ending the
  // fight is up to StopAttacking.
  if (!other.CompareTag("DUZE") || contactTime > EntityAttackTimeThreshold) return;
  StopLoop(_alertSound);
  contactTime = 0.f;
  // A fleeing creature goes on fleeing when contact ends.
  if (CurrentState != EntityState::Flee) ChangeEntityState(EntityState::Idle);
  PlayIdleSound();
  if (Duze* ship = Ship()) ship->IsInFight = false;
}

// ======================= shooting ===========================================================

void EntityController::EnemyShootAttack() {
  if (shooting || CurrentState != EntityState::Attack ||
      CurrentEntityBehaviour != EntityBehaviour::Aggressive)
    return;
  Duze* ship = Ship();
  // Shoot reads the ship and ShootPos without testing them, so it relies on the checks made here.
  if (!ship || ship->isDead || ship->isCubed) return;
  // Without a muzzle or a bullet there is nothing to fire.
  if (!ShootPos || !Bullet) return;
  StartRoutine("Shoot", Shoot());
}

eng::Routine EntityController::Shoot() {
  const eng::Vector3 muzzle = ShootPos->transform()->position();
  const eng::Vector3 shipPos = Ship()->GetPosition();
  // The angle points from the ship to the muzzle: a muzzle straight above the ship gives 90
  // degrees, one directly to its right gives 0.
  const float angle = static_cast<float>(std::atan2(static_cast<double>(muzzle.y - shipPos.y),
                                                    static_cast<double>(muzzle.x - shipPos.x))) *
                      eng::Mathf::Rad2Deg;
  if (CurrentEntityType == EntityType::Cube) PlayAt(Sounds::cube_shot, transform());

  eng::Ref<eng::SceneObject> bullet = world().Instantiate(Bullet);
  if (eng::Ref<EntityBullet> b = bullet->GetComponent<EntityBullet>()) {
    b->damage = BulletDamage;
    // One above the ship's maximum speed, replacing the template's value: a maximum of 5 gives 6.
    b->speed = DuzeDataController::GetMaxSpeed() + 1.f;
  }
  eng::Transform* t = bullet->transform();
  // Parented to the muzzle only to take its place and orientation, then detached with its world
  // placement kept, so the bullet does not follow the creature afterwards.
  t->SetParent(ShootPos->transform(), false);
  t->SetLocalPosition(eng::Vector3::zero);
  t->SetLocalRotation(eng::Quaternion::Euler(0.f, 180.f, 0.f));
  t->SetParent(nullptr, true);
  // Only the z angle left from the muzzle's orientation is carried over; x and y are set to zero.
  t->SetRotation(eng::Quaternion::Euler(0.f, 0.f, angle + t->eulerAngles().z));

  // Blocks further shots until the routine resumes after waitBetweenBullets.
  shooting = true;
  co_yield eng::WaitSeconds{waitBetweenBullets};
  shooting = false;
}

// ======================= damage, pulse, cure ================================================

void EntityController::ChangeHealth(float damage, eng::Vector3 colPoint) {
  damageTime = 0.f;
  // A shield with anything left takes the whole hit: with shield 5 and damage 20 it drops to -15
  // and health is untouched. The next hit goes to health.
  if (ShieldEnabled && currentShield > 0.f) {
    currentShield -= damage;
  } else {
    if (Shield) Shield->SetActive(false);
    currentHealth -= damage;
    SpawnEffect(DamageEffect);
    if (CurrentEntityType == EntityType::Wasp && hasMutation) {
      RemoveMutationAndStopAttack();
    } else if (CurrentEntityType == EntityType::Cube) {
      PlayAt(Sounds::cube_damage, transform());
      StartPulsate();
      StartBounce({colPoint.x, colPoint.y},
                  2.f * VariableDataController::GetVariableSettings("bounce_force"));
    }
  }
  if (elementHealth) {
    elementHealth->visibilityTimer = 0.f;
    elementHealth->ChangeVisibility(true, 1.f);
  }
  // Comes after the wasp branch, so it replaces the Idle state which losing the mutation has just
  // set.
  ChangeEntityState(EntityState::Damaged);
  // A wasp made Peaceful by losing its mutation in this same call therefore ends up Scared.
  if (CurrentEntityType != EntityType::Cube && CurrentEntityBehaviour == EntityBehaviour::Peaceful)
    CurrentEntityBehaviour = EntityBehaviour::Scared;
}

void EntityController::StartPulsate() { StartRoutine("Pulse", Pulse()); }

eng::Routine EntityController::Pulse() {
  if (!meshRenderer) co_return;
  float value = 1.f;
  float counter = 2.f;
  // The length is counted in steps, not seconds: about 21 resumptions, of which roughly the first
  // half pull the contrast towards -10 and the rest bring it back to 1.
  while (counter >= 0.f) {
    const float goal = counter >= 1.f ? -10.f : 1.f;
    // The clamped factor prevents overshoot. At 0.02 s it is 0.64, so the first step goes from 1
    // to -6.04; from 1/32 s upwards the value jumps straight to the goal.
    value += (goal - value) * eng::Mathf::Min(1.f, eng::Mathf::Max(0.f, 32.f * eng::Time::deltaTime()));
    // Tested again on each pass, since the renderer may go away between two yields.
    if (meshRenderer)
      for (const eng::Ref<eng::Material>& m : meshRenderer->materials()) m->SetFloat("_Contrast", value);
    counter -= 0.1f;
    co_yield nullptr;
  }
}

void EntityController::RemoveMutationAndStopAttack() {
  ChangeEntityState(EntityState::Idle);
  CurrentEntityBehaviour = EntityBehaviour::Peaceful;
  RemoveMutation();
  CancelAttackDuze();
  // StartAttacking may have disabled the mover, so it is enabled again before the patrol starts.
  if (eng::Ref<TestNewMovement> mover = Mover()) mover->SetEnabled(true);
  WaspStartPatrol();
}

void EntityController::RemoveMutation() {
  // The flag makes removal a one-time step, so the effect is not spawned twice.
  if (!hasMutation) return;
  hasMutation = false;
  for (const eng::Ref<eng::SceneObject>& part : MutationList)
    if (part) part->SetActive(false);
  // Contacts no longer treat it as an enemy.
  sceneObject()->SetTag("Untagged");
  sceneObject()->SetLayer(eng::LayerMask::NameToLayer("Default"));
  SpawnEffect(DeathEffect);
}

// The copy appears at the creature's position but keeps the effect's own rotation; an unset effect
// is simply skipped.
void EntityController::SpawnEffect(const eng::Ref<eng::SceneObject>& effect) {
  if (!effect) return;
  (void)world().Instantiate(effect, transform()->position(), effect->transform()->rotation());
}

// ======================= noise and destruction ==============================================

void EntityController::OnNoise() {
  if (!noiseSource_) return;
  const eng::Vector3 point = noiseSource_->collisionPoint;
  // Measured from the starting point, not the present position: a start at x = 10 hears noise from
  // 6.5 to 13.5, both ends included, at any height.
  if (point.x >= startPos.x - kNoiseReach && point.x <= startPos.x + kNoiseReach) ReactToNoiseOrAttack(point);
}

void EntityController::OnDestroyed() {
  if (noiseSource_) {
    // The handler refers to this object and must not outlive it in the listener's list.
    noiseSource_->ProcessCompleted -= CollisionListener::Notify(this, &EntityController::OnNoise);
    noiseSource_.reset();
  }
  // A creature never leaves its loops behind, even when its scene goes.
  StopLoop(_entitySound);
  StopLoop(_alertSound);
  // The death sound, the end of the fight and the conversation below belong to a single creature's
  // destruction, not to a scene being unloaded.
  if (IsSceneUnloading()) return;
  if (CurrentEntityType == EntityType::Cube) {
    PlayAt(Sounds::cube_death, transform());
    if (Duze* ship = Ship()) ship->IsInFight = false;
  }
  // Applies to every creature type, as long as the direct parent carries the controller.
  if (eng::Transform* parent = transform()->parent()) {
    if (eng::Ref<CubeVsBabyController> scene = parent->sceneObject()->GetComponent<CubeVsBabyController>())
      scene->StartConversationWithDuze();
  }
}

// Looked up afresh on each call and possibly absent, so callers test the result.
eng::Ref<TestNewMovement> EntityController::Mover() const { return GetComponent<TestNewMovement>(); }

}  // namespace game
