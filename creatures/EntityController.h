#pragma once
// The generic creature behind the small creatures of the levels: floating cubes, squidblobs and
// wasps. It senses the ship through its field of view, its detector circle and the ship's noise
// event, switches between its states, chases, shoots or flees, takes damage from the ship's
// laser and dies; a wasp carries a mutation the ship can cure. It never plans paths: it picks a
// target point and hands it to its path mover (TestNewMovement on the same object).
//
// Optional parts (a death or damage effect, the health bar, the path mover, the shield, the
// field of view, the muzzle and bullet) may be missing: the steps that use them are skipped and
// the rest of each step still takes effect.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/HandleType.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"

namespace game {

class CollisionListener;
class Duze;
class ElementHealth;
class FieldOfView;
class TestNewMovement;

class EntityController : public eng::Behaviour {
 public:
  enum class EntityType : int32_t { Cube = 0, SquidBlob = 1, Wasp = 2 };
  enum class EntityBehaviour : int32_t { Peaceful = 0, Unfriendly = 1, Scared = 2, Aggressive = 3 };
  enum class EntityState : int32_t { Attack = 0, Alert = 1, Idle = 2, Damaged = 3, Dead = 4, Flee = 5 };
  enum class ShootSpeed : int32_t { Slowest = 0, Slow = 1, Fast = 2, Fastest = 3 };

  // ======================= settings (the creature's template) ===============================
  // The proximity trigger; switched off and on by state.
  eng::Ref<eng::CircleCollider2D> Detector;
  eng::Ref<eng::Animation> EntityAnimaton;
  // Templates copied at the creature's position: at death or cure, and when health drops.
  eng::Ref<eng::SceneObject> DeathEffect;
  eng::Ref<eng::SceneObject> DamageEffect;
  // Its materials pulse when a cube is hurt.
  eng::Ref<eng::SkinnedMeshRenderer> meshRenderer;
  // Seconds of contact after which an Alert creature attacks; leaving sooner sends it to Idle.
  float EntityAttackTimeThreshold = 2.f;
  // Chase speeds, units per second.
  float AttackSpeed = 0.4f;
  float DamagedAttackSpeed = 0.2f;
  float MaxHealth = 6.f;
  float MaxShield = 6.f;
  // The visible shield, hidden while the shield is not in use or broken.
  eng::Ref<eng::SceneObject> Shield;
  bool ShieldEnabled = false;
  // The player's approach starts a patrol flight.
  bool canPatrol = true;
  EntityBehaviour CurrentEntityBehaviour = EntityBehaviour::Unfriendly;
  EntityBehaviour DefaultEntityBehaviour = EntityBehaviour::Peaceful;
  EntityType CurrentEntityType = EntityType::Cube;
  // The child carrying the cube's field of view.
  eng::Ref<eng::SceneObject> FieldOfViewGo;
  // Detector radius a wasp gets when it starts patrolling, units.
  float PatrolRadius = 1.5f;
  // The mutation's visible parts; a creature with at least one is mutated.
  std::vector<eng::Ref<eng::SceneObject>> MutationList;
  // Set while something else holds the creature (a beam): the physics step does nothing.
  bool disableMove = false;
  EntityState CurrentState = EntityState::Idle;
  // The muzzle of shooting creatures and the bullet template.
  eng::Ref<eng::SceneObject> ShootPos;
  eng::Ref<eng::SceneObject> Bullet;
  float BulletDamage = 15.f;
  ShootSpeed ShootingSpeed = ShootSpeed::Fast;
  ENG_STORED(EntityController, eng::Behaviour, Detector, EntityAnimaton, DeathEffect, DamageEffect,
             meshRenderer, EntityAttackTimeThreshold, AttackSpeed, DamagedAttackSpeed, MaxHealth, MaxShield,
             Shield, ShieldEnabled, canPatrol, CurrentEntityBehaviour, DefaultEntityBehaviour,
             CurrentEntityType, FieldOfViewGo, PatrolRadius, MutationList, disableMove, CurrentState,
             ShootPos, Bullet, BulletDamage, ShootingSpeed)
  ENG_INVOKABLE(EntityController, eng::Behaviour, ContinueAttackDuze, StopBounce)

  // ======================= run-time state ===================================================
  // Seconds the ship has stayed in the detector; 100 once an attack starts.
  float contactTime = 0.f;
  // Seconds in Attack without a visible target.
  float outOfFOVTime = 0.f;
  float currentHealth = 0.f;
  // May go below 0: a shield takes a whole hit.
  float currentShield = 0.f;
  float currentAttackSpeed = 0.f;
  float damageTime = 0.f;
  eng::Ref<ElementHealth> elementHealth;
  // True for 0.3 s after a knock-back.
  bool isBouncing = false;
  bool hasMutation = false;
  eng::Ref<FieldOfView> _fieldOfView;
  // The idle loop and a cube's alert loop while they play.
  eng::AudioSource _entitySound;
  eng::AudioSource _alertSound;
  // Position at creation: centre of patrols and of noise reactions.
  eng::Vector3 startPos{};
  eng::Vector3 patrolTargetPoint{};
  // The ship is within 10 units; the field of view was switched on for this approach.
  bool isNearDuze = false;
  bool isFoVStarted = false;
  // A wasp has started patrolling: its next detector contact attacks or flees.
  bool isReadyToRunAway = false;
  // A shot is in progress (from the bullet to the end of its wait).
  bool shooting = false;
  float waitBetweenBullets = 0.4f;
  // The target of the last turn toward a target.
  eng::Vector3 prevTargetPosition{};
  // The creature's position at set-up and in every Idle physics step; read by PlanRoute.
  eng::Vector3 idleStartPos{};
  // Route planning (no caller in the game).
  float Timer = 0.f;
  eng::Vector3 CurrentPositionHolder{};
  std::vector<eng::Vector3> RouteNodes;
  int32_t CurrentNode = 0;
  int32_t planCounter = 0;
  float _distance = 0.f;
  float _stepScale = 0.f;
  eng::Vector3 startPosition{};

  // ======================= states and combat ================================================
  void ChangeEntityState(EntityState state);
  void ChangeAnimation(EntityState state);
  void ChangeCollider(EntityState state);
  void ChangeAttackSpeed(EntityState state);
  // Starts the idle loop unless one plays (wasps buzz, cubes hum, squidblobs are silent).
  void PlayIdleSound();
  // The attack entry: field of view, wasp nest, detector, contacts.
  void StartAttacking();
  // Called every late step while the field of view sees nothing; ends an attack after 2 s.
  void StopAttacking();
  void EnemyShootAttack();
  // Damage from the ship's laser at the bolt's first contact point.
  void ChangeHealth(float damage, eng::Vector3 colPoint);
  // Cures the creature (its mutation, its attack) and sends it patrolling.
  void RemoveMutationAndStopAttack();
  void RemoveMutation();
  void StartPulsate();
  // Seconds between two shots for a fire rate.
  [[nodiscard]] static float GetSpeedValueForShootSpeed(ShootSpeed speed);

  // ======================= patrol, flight and turning =======================================
  // A free patrol point to the right of `baseToUse` (the creature's position for the zero vector).
  [[nodiscard]] eng::Vector3 GetTargetPoint(eng::Vector3 baseToUse, bool isRunningAway);
  // A collider other than a creature's lies within 0.2 units of the point.
  [[nodiscard]] bool IsObjectHere(eng::Vector2 point) const;
  // The point's y lies outside the band 2 to 5.
  [[nodiscard]] static bool IsOutsideOfSafeArea(eng::Vector2 point);
  [[nodiscard]] static float NextFloat(float min, float max);
  void UpdatePathMovement(eng::Vector3 basePos, bool continuousMove, bool isRunningAway);
  void StartPatrol();
  void WaspStartPatrol();
  void RunForYourLife();
  void ReactToNoiseOrAttack(eng::Vector3 position);
  // The repeating chase: ContinueAttackDuze now and every second until CancelAttackDuze.
  void AttackDuze(bool force);
  void ContinueAttackDuze();
  void CancelAttackDuze();
  void RotateTowardsDuze();
  void RotateTowardsTargetPosition(eng::Vector3 targetPosition);
  // Knock-back away from `collPos` (from (0, 0) along (-1, -1)) for 0.3 s.
  void StartBounce(eng::Vector2 collPos, float force);
  void StopBounce();
  // The first free direction of down, right and up; left when all three are blocked.
  [[nodiscard]] eng::Vector2 GetNewTargetOnCollision() const;
  void SetIdleStartPoint();
  void PlanRoute(bool isIdleRoute);
  void CheckNode();
  void MoveWasp() {}

 protected:
  void OnCreated() override;
  void OnStarted() override;
  void Tick() override;
  void PhysicsTick() override;
  void OnOverlapBegin(const eng::Overlap2D& other) override;
  void OnOverlapStay(const eng::Overlap2D& other) override;
  void OnOverlapEnd(const eng::Overlap2D& other) override;
  void OnHitBegin(const eng::Hit2D& hit) override;
  void OnDestroyed() override;

 private:
  // The ship of the level, or none (never made on demand).
  [[nodiscard]] static Duze* Ship();
  // The cube's noise handler.
  void OnNoise();
  eng::Routine Pulse();
  eng::Routine Shoot();
  [[nodiscard]] eng::Ref<TestNewMovement> Mover() const;
  [[nodiscard]] bool IsPlayer(const eng::SceneObject& other) const;
  [[nodiscard]] bool IsHostile() const {
    return CurrentEntityBehaviour == EntityBehaviour::Unfriendly ||
           CurrentEntityBehaviour == EntityBehaviour::Aggressive;
  }
  void SpawnEffect(const eng::Ref<eng::SceneObject>& effect);
  static void StopLoop(eng::AudioSource& loop);
  void TurnLocalTowards(eng::Vector3 direction);

  // The noise event subscribed to at start (kept to leave it even once the ship is gone).
  std::shared_ptr<CollisionListener> noiseSource_;
};

ENG_ENUM(EntityController::EntityType, "EntityController.EntityType", Cube, SquidBlob, Wasp)
ENG_ENUM(EntityController::EntityBehaviour, "EntityController.EntityBehaviour", Peaceful, Unfriendly, Scared,
         Aggressive)
ENG_ENUM(EntityController::EntityState, "EntityController.EntityState", Attack, Alert, Idle, Damaged, Dead,
         Flee)
ENG_ENUM(EntityController::ShootSpeed, "EntityController.ShootSpeed", Slowest, Slow, Fast, Fastest)

}  // namespace game
