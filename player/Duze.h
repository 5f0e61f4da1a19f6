#pragma once
// The player's flying saucer: reads the on-screen joysticks, sets the body's velocity, tilts
// and steadies the ship, keeps a ceiling over the ground below it, drains energy while it
// moves, drives its animator and reacts to contacts. Its state is shared: the level manager,
// the HUD, creatures, puzzles and dialogs read and set its fields and call its operations.
// One ship per level scene, reached through Duze::Instance().
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/fwd.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Joystick.h"
#include "player/CollisionListener.h"
#include "player/EntityTransformController.h"
#include "player/Weapon.h"
#include "player/Weapons.h"
#include "screens/ConsumableButtonController.h"

namespace game {

class GameHandler;
class FoVController;
class FieldOfView;
class BottomRuinConnectorController;
class WeaponOnOffController;

class Duze final : public vexa::VexaSingleton<Duze> {
 public:
  using Consumables = ConsumableButtonController::Consumables;

  Duze();

  // ======================= statics (shared with the HUD and the level manager) ==============
  // Reset at creation as noted; ResetForTests puts every one back.
  static inline float stamina = 0.f;           // energy, 0 .. max stamina; max at creation
  static inline float health = 0.f;            // hull, 0 .. max health; max at creation
  static inline float cubeState = 0.f;         // cube resistance, 0 .. max health
  static inline float overheat = 0.f;          // ship heat, 0 .. 100; 0 at creation
  static inline float laserGunOverheat = 0.f;  // stays 0
  static inline bool isLaserGunOverheated = false;
  static inline bool isLaserGunCooldownStarted = false;
  // Last commanded velocity (x, y, 0); also read by the rotation.
  static inline eng::Vector3 CurrentNormalizedForce{};
  static inline eng::Vector3 CurrentAmbientSpeed{};
  // Pair stored by SetBoundaries.
  static inline float minY = 0.f;
  static inline float maxY = 0.f;
  // Mineral pointers reporting "near"; reset by the level manager at the level start.
  static inline int32_t mineralNearbyCounter = 0;
  // Minerals collected in this level, their value, and the robit of the ores collected.
  static inline int32_t mineralCount = 0;
  static inline int32_t mineralVal = 0;
  static inline int32_t oresVal = 0;
  // Per-level maxima written by the level manager.
  static inline int32_t maxMineralCount = 0;
  static inline int32_t maxMineralVal = 0;
  // Identifiers collected or cleared (they grow for the whole run).
  static inline std::vector<std::string> collectedItemIDs;
  static inline std::vector<std::string> clearedWaspNestIDs;
  // Copies of the ship's mesh renderer and overheat smoke, for the overheat visuals.
  static inline eng::Ref<eng::Renderer> duzeSkinnedMeshRenderer;
  static inline eng::Ref<eng::ParticleSystem> duzeOverheatSmokePS;
  // The looping shield sound while the shield is on.
  static inline eng::AudioSource _shieldAudio;
  // Last pickup dropped by a destroyed object and its Unix time in whole seconds.
  static inline std::string lastDropName;
  static inline int64_t lastDropTime = 0;
  // Carried-ore slots of an older pick-up mechanism.
  static inline eng::Ref<eng::SceneObject> objectToConnect;
  static inline eng::Ref<eng::SceneObject> connectedObject;

  // ======================= fields set on the ship's template =================================
  eng::Ref<eng::SceneObject> Bubble;
  eng::Ref<eng::SceneObject> BubbleWrapper;
  // Anchor the buddy follows.
  eng::Ref<eng::Transform> BuddyPos;
  eng::Ref<eng::Transform> Trunk;
  // Engine flames (switched on by the level manager's intro flight).
  eng::Ref<eng::SceneObject> FlameBottomEffect;
  eng::Ref<eng::SceneObject> FlameLeftEffect;
  eng::Ref<eng::SceneObject> FlameRightEffect;
  eng::Ref<eng::ParticleSystem> ConsumEffect;
  eng::Ref<eng::ParticleSystem> DamageEffect;
  // The shield's visible object; its active state is the shield state.
  eng::Ref<eng::SceneObject> ShieldEffect;
  eng::Ref<eng::ParticleSystem> ShieldEffectParticleSystem;
  // A line renderer.
  eng::Ref<eng::Renderer> Beam;
  eng::Ref<eng::SceneObject> DuzeMesh;
  std::vector<Weapon> WeaponList;
  float MagnetRadius = 0.f;
  float MagnetForce = 0.f;
  eng::LayerMask MagnetLayer;
  // The saucer model, hidden in cube form.
  eng::Ref<eng::SceneObject> DuzeLow;
  // The automatic aim's view cone object.
  eng::Ref<eng::SceneObject> FieldOfViewGo;
  eng::Ref<eng::Material> CurrentMapMat;
  eng::Ref<eng::Renderer> duzeMeshRenderer;
  eng::Ref<eng::ParticleSystem> duzeOverheatSmoke;
  // The cube-form component.
  eng::Ref<game::EntityTransformController> EntityTransformController;
  std::vector<std::string> IgnoreCollisionTags{"Scaler", "Gravity", "EndGameEnemy"};
  std::vector<std::string> RestrictedLayers{"RestrictedArea"};
  // Multiplies CurrentNormalizedForce in CurrentForce.
  eng::Vector3 GasPower{1.f, 1.f, 1.f};
  ENG_STORED(Duze, vexa::VexaSingleton<Duze>, Bubble, BubbleWrapper, BuddyPos, Trunk, FlameBottomEffect,
             FlameLeftEffect, FlameRightEffect, ConsumEffect, DamageEffect, ShieldEffect,
             ShieldEffectParticleSystem, Beam, DuzeMesh, WeaponList, MagnetRadius, MagnetForce, MagnetLayer,
             DuzeLow, FieldOfViewGo, CurrentMapMat, duzeMeshRenderer, duzeOverheatSmoke,
             EntityTransformController, IgnoreCollisionTags, RestrictedLayers, GasPower, duzeAnimator)
  ENG_INVOKABLE(Duze, vexa::VexaSingleton<Duze>, StopGravityObjectBounce, KillDuze, CoolDownLaserGun,
                StopBounce, ChangeIsBackpackFullAlertActive)

  // Main texture put back on CurrentMapMat by SwitchTargetMode.
  std::shared_ptr<eng::Texture2D> DefaultTexture;

  // ======================= flight ============================================================
  eng::Ref<eng::Rigidbody2D> playerBody;
  // Velocity last commanded by MovePlayer.
  eng::Vector2 duzeVelocity{};
  // Move input x 1.35; last shoot input.
  eng::Vector2 JoystickMove{};
  eng::Vector2 ShootJoystickMove{};
  // Tilt targets, degrees.
  float FaceAngle = 0.f;
  float RotationAngle = 0.f;
  // First ceiling measured in the level; 0 until then.
  float defBoundMax = 0.f;
  // The move joystick (tag "Joystick") and the shoot joystick (tag "ShootJoystick").
  eng::Ref<eng::FixedJoystick> _fixedJoystick;
  eng::Ref<eng::FloatingJoystick> _floatingJoystick;
  eng::Ref<eng::DynamicJoystick> _dynamicJoystick;
  eng::Ref<eng::DynamicJoystick> _dynamicShootJoystick;
  // Input ignored; set by StopMovement, cleared by whoever gives control back.
  bool StopDuzeMovement = false;
  // The level manager is flying the ship in.
  bool IsPlayingIntroMove = false;
  // Pushed back by a contact for 0.3 s.
  bool isBouncing = false;
  // The gravity-beam object just bounced: inverted, doubled control for 0.25 s.
  bool isGravityObjectBouncing = false;
  // Axis locks while carrying.
  bool allowLeftRightOnly = false;
  bool allowUpDownOnly = false;
  // Carrying an object with the claw.
  bool isMovingItem = false;
  bool isBusy = false;
  // A beam weapon is on: input moves GravityObject or resizes ScaleObject.
  bool isUsingBeam = false;
  eng::Ref<eng::SceneObject> GravityObject;
  eng::Ref<eng::SceneObject> ScaleObject;
  eng::Vector3 ScaleObjectCenter{};
  // Energy nearly out: top speed 0.5.
  bool isEnergyRunningOut = false;
  // Older gauges; nothing in the running game reads them back.
  float CurrentGas = 0.f;
  float MaxGas = 100.f;
  float CurrentIntegrity = 0.f;
  float MaxIntegrity = 100.f;

  // Sets the velocity from an input; (0, 0, false) is how dialogs stop the ship.
  void MovePlayer(float horizontal, float vertical, bool isIntroMovement);
  // Freezes the ship until StopDuzeMovement is cleared (and MovePlayer(0, 0, false) called).
  void StopMovement();
  // One frame of movement input (joystick values -1 .. 1).
  void UpdateMovement(float horizontal, float vertical);
  // Moves a beam-held object by the input.
  void MoveObject(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical);
  // Resizes the object under the shrink beam from the vertical input (horizontal unused).
  void ChangeSize(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical);
  void StopGravityObjectBounce();
  // Stores the pair (the ground check passes the camera's upper limit first).
  void SetBoundaries(float setMinY, float setMaxY);
  [[nodiscard]] eng::Vector2 GetBoundaries() const;
  [[nodiscard]] eng::Vector3 GetPosition() const;
  [[nodiscard]] eng::Ref<eng::Transform> GetTransform() const;
  // Hides the ship and tells the older level controller; only an older visibility component
  // calls it.
  void BecameInvisible();
  // Uncalled operations.
  [[nodiscard]] eng::Vector3 CurrentForce() const;
  void SetPosition(eng::Vector3 pos);
  [[nodiscard]] eng::Vector3 GetTrunkPosition() const;
  void Move(eng::Vector3 touchPosition);
  void DrawBeam(eng::Vector3 pos);
  void ClearBeam();
  void LowerObject(const eng::Ref<eng::Transform>& t);
  void ConsumeObject(const eng::Ref<eng::Transform>& t);
  eng::Routine Consume();

  // ======================= life: health, energy, shield, heat ===============================
  bool isDead = false;
  bool isCubed = false;
  // Energy is out and no help can come.
  bool isEnergyEmpty = false;
  bool isOnPauseScreen = false;
  // A creature is attacking the ship.
  bool IsInFight = false;
  bool isInBossFight = false;
  bool isEndReached = false;
  // Real time of the last change, seconds since start-up.
  float currentStaminaTime = 0.f;
  float currentHealthTime = 0.f;
  // Whole seconds of shield.
  int32_t currentShieldTime = 0;
  // Share of the shield left, for the consumable button's ring.
  float shieldDisplayValue = 1.f;
  eng::Color shieldMaterialTintColor{};
  eng::AudioSource duzeEngineSound;

  // Damage or repair; `type` is "normal", "water" or "waterfall".
  void ChangeHealth(float value, float cubeStateValue, bool isOneShotOneKill, const std::string& type,
                    bool forceChange);
  void ChangeStamina(float value, bool forceChange);
  void KillDuze();
  void ActivateShield();
  void DisableShield();
  [[nodiscard]] bool isShieldActive() const;
  void StartVibrateForShield();
  void ChangeShield();
  // Raises or lowers the heat; at 100 or more it costs a point of health (never below 0).
  static void SetOverheat(float val);
  void SetLaserGunOverheat(float val);
  void CoolDownLaserGun();
  [[nodiscard]] static float GetHealth() { return health; }
  [[nodiscard]] static float GetStamina() { return stamina; }
  [[nodiscard]] static float GetCubeState() { return cubeState; }
  [[nodiscard]] static float GetOverheat() { return overheat; }
  [[nodiscard]] static float GetLaserGunOverheat() { return laserGunOverheat; }
  [[nodiscard]] static float GetStartHealth();
  [[nodiscard]] static float GetStartStamina();
  [[nodiscard]] static float GetStartOverheat() { return 0.f; }
  [[nodiscard]] static float GetStartLaserGunOverheat() { return 0.f; }
  void TakeDamage(float percent);
  void ReduceGas(float val);
  [[nodiscard]] float GetCurrentGas() const { return CurrentGas; }
  [[nodiscard]] float GetCurrentIntegrity() const { return CurrentIntegrity; }
  [[nodiscard]] int32_t GetRemainedGasInPercent() const;
  [[nodiscard]] int32_t GetRemainedIntegrityInPercent() const;
  // Death: the shoot joystick hidden, the shooting state left and, unless cubed, the death
  // animation and sound. Nothing while help is on its way.
  void DuzeRip();

  // ======================= contacts and collecting ===========================================
  bool isAlreadyCollecting = false;
  bool isBackpackFullAlertActive = false;
  eng::Ref<eng::SceneObject> consumableObject;
  // Non-trigger 3D colliders among the ship's children, collected at creation.
  std::vector<eng::Ref<eng::Collider>> NotTriggerColliders;
  // Objects whose contacts are ignored.
  std::vector<eng::Ref<eng::SceneObject>> IgnoreSceneobjects;
  // The ship's noise event.
  std::shared_ptr<CollisionListener> collisionListener = std::make_shared<CollisionListener>();
  // Nests cleared in this level.
  int32_t clearedWaspNestCount = 0;
  eng::Ref<BottomRuinConnectorController> bottomRuinConnectorControllerInRange;

  // The level's tallies; with removeValue the static is reset after reading.
  static int32_t GetMineralCount(bool removeValue);
  static int32_t GetMineralVal(bool removeValue);
  static std::vector<std::string> GetCollectedItemIDs(bool removeValue);
  static std::vector<std::string> GetClearedWaspNestIDs(bool removeValue);
  [[nodiscard]] static int32_t GetMaxMineralCount() { return maxMineralCount; }
  [[nodiscard]] static int32_t GetMaxMineralVal() { return maxMineralVal; }
  void AddWaspNestToClearedWaspNests(const eng::Ref<eng::SceneObject>& gameObject);
  void GrabItemByCollision(const eng::Ref<eng::SceneObject>& colGo);
  void NotifyCollisionListener(eng::Vector3 point);
  static void SetMineralNearbyCounterDefault();
  [[nodiscard]] static bool GetIsMineralNearby();
  static void SetIsMineralNearby(bool val);
  static void SetLastDropName(const std::string& d_name);
  [[nodiscard]] static const std::string& GetLastDropName() { return lastDropName; }
  static void SetLastDropTime();
  [[nodiscard]] static bool CheckDropIsAvailableByLastDropTime();
  void StopBounce();
  void ChangeIsBackpackFullAlertActive();
  // Into the backpack, or, when it is full, passable for 2 s with the bubble's "backpack_full".
  void CheckAndAddConsumable(const eng::Ref<eng::SceneObject>& o, Consumables type);
  // Pushed away from `point` (along (-1, -1) for the zero vector); input ignored for 0.3 s.
  void StartBounce(eng::Vector2 point, float force);
  // Input ignored for 0.3 s; the velocity is left alone.
  void BounceBack(float force);
  // Uncalled: the body stops.
  void StopMovementWithVelocity();
  // Uncalled: pulls the 3D bodies on MagnetLayer within MagnetRadius towards the ship.
  void MagnetMinerals();
  // The trigger flag of every collider in NotTriggerColliders.
  void SetSonicState(bool state);

  // ======================= aiming and weapons ================================================
  // Ability copies, written only by the uncalled DuzeDataController::SetPlayerAbilities.
  bool CanUseMineralSensors = false;
  bool CanUseSmallerGun = false;
  bool CanUseLaserGun = false;
  bool CanUseGravityGun = false;
  bool CanUseSonicGun = false;
  bool CanUseSpiderDroneGun = false;
  // A weapon is in hand.
  bool inShootingState = false;
  bool isShooting = false;
  // The shoot joystick is held off centre.
  bool isShootWithTap = false;
  bool allowShoot = false;
  bool allowAutoShoot = false;
  // A target is chosen.
  bool isAutoShootActive = false;
  // Automatic aiming suspended (cleared by the level manager).
  bool isAutoShootEndGame = false;
  bool canShoot = false;
  std::vector<eng::Ref<eng::Transform>> targetObjects;
  eng::Ref<eng::Transform> closestObject;
  float closestDistance = std::numeric_limits<float>::infinity();
  // The weapon in hand, or none.
  std::optional<Weapon> CurrentWeapon;
  eng::Ref<FieldOfView> _fieldOfView;
  eng::Ref<eng::Animator> duzeAnimator;
  bool isIdle = false;
  int32_t rnd = 1;
  std::string lastAnimationName;

  void SwitchTargetMode();
  void ChangeShootAnimation(bool isShooting, float horizontal, float vertical);
  void EquipWeapon(Weapons weapon);
  // Hides every weapon model and stops the weapon change.
  void ResetWeapons();

  // Operations nothing in the game calls.
  // Aims the shooting floats at closestObject (and logs both positions).
  void ChangeShootAnimationForAutoShoot();
  // Clip animations "weapon_shoot" and "weapon_shoot_idle" on DuzeMesh.
  void WeaponOneShootAnim();
  void WeaponShootingAnim();
  // One shot animation with the weapon's beam drawn towards the pointer for a frame.
  eng::Routine PlayLaserEffect();
  // "take" then "hold"; "release".
  void PickUpAnim();
  void ReleaseAnim();
  // Plays the idle clip that fits the state ("hold", "weapon_idle" or an idle variant by rnd).
  eng::Routine SetIdle();
  // Place the weapon's bullet at its effect, turned towards `point`.
  void ShootWithLaser(eng::Vector3 point);
  void ShootWithSonic(eng::Vector3 point);
  // The routine "Shooting" they start does not exist: an error is logged.
  void StartGravity();
  void StartSmaller();
  void DropBomb();
  // The colour a share t (0..1) of the way from `from` to `to`.
  [[nodiscard]] static eng::Color CalculateNewColor(eng::Color from, eng::Color to, float t);
  // "_Heat_Level" of the laser model's materials := laser gun heat / 100.
  void LaserGunVisualOverHeat();

  // An animator parameter as read at construction.
  struct AnimParam {
    AnimParam(const eng::Animator& animator, const eng::AnimatorParameter& parameter);
    eng::AnimatorParameterType type = eng::AnimatorParameterType::Float;
    std::string name;
    std::variant<float, int32_t, bool> value;
    [[nodiscard]] const std::variant<float, int32_t, bool>& getData() const { return value; }
  };

  // ======================= mothership ========================================================
  // The consumable the thought bubble asks for and the one the help call should bring.
  Consumables MissingItem = Consumables::Energy;
  Consumables MissingItem2 = Consumables::Energy;
  bool canCallMothership = true;
  bool allowCallMothershipButton = true;
  // No helper is on its way.
  bool mothershipAvailable = true;
  // Help is coming.
  bool isHelpInProgress = false;
  bool useHelperMothtershipPos = false;
  eng::Vector3 helperMothershipPos{};

  // "first": the level mothership with the smallest parent x; anything else: the largest.
  // With one mothership there is only a last one; with none, neither.
  [[nodiscard]] static eng::Ref<eng::SceneObject> GetMotherShipOnLevel(const std::string& position);
  void CallMothership(Consumables forceItem);

  // ======================= level links =======================================================
  eng::Ref<GameHandler> gameHandlerGo;
  eng::Ref<FoVController> foVController;

  static void ResetForTests();

 protected:
  void VexaAwake() override;
  void Tick() override;
  // Empty: the velocity is set in Tick.
  void PhysicsTick() override {}
  void OnHitBegin(const eng::Hit2D& hit) override;
  void OnHitStay(const eng::Hit2D& hit) override;
  void OnParticleHit(const eng::ParticleHit& hit) override;
  void OnOverlapStay3D(const eng::Overlap3D& overlap) override;
  void OnOverlapEnd3D(const eng::Overlap3D& overlap) override;

 private:
  // Frame steps (Tick, in order).
  void UpdateRotationTargets();
  void SteadyRotation();
  void ReadMovementInput();
  void UpdateShootingInput();
  void UpdateViewRadius();
  void DrainStamina();
  void DecideLifeState();
  // Started once from the decision: 3 s of game time after death, the pause panel.
  eng::Routine ShowDeathPanel();
  // Contacts: the collision sound, giving the terrain damage factor.
  float PlayCollisionSound(const eng::Collider2D* other);
  void ApplyContactDamage(eng::SceneObject& enemy, eng::Vector2 point);
  [[nodiscard]] bool IsIgnored(const eng::SceneObject& o) const;
  void GrabMineral(const eng::Ref<eng::SceneObject>& o);
  // 30 shrink steps at the end of frames, then the tally.
  eng::Routine CollectMineral(eng::Ref<eng::SceneObject> m, int32_t value);

  void AnimateWhileAlive();
  void CheckGroundDistance();
  // defBoundMax holds the level's first ceiling.
  bool defBoundMeasured_ = false;

  // The mineral the collecting routine is pulling in.
  eng::Ref<eng::SceneObject> collectingObject;

  // Aiming steps.
  void ChooseTarget();
  eng::Routine ChangeWeapon(Weapons weapon);
  void PlaceWeaponBullet(eng::Vector3 point);
};

}  // namespace game
