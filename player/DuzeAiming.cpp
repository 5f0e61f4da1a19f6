// Duze: the shooting input, the automatic target choice, the animator layers of the two
// modes, the weapon change and the animator values set every frame while alive.
#include <cmath>
#include <limits>

#include "creatures/FieldOfView.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/scene/World.h"
#include "engine/text/NumberText.h"
#include "game/DuzeDataController.h"
#include "game/GameControl.h"
#include "player/ASPriority.h"
#include "player/AutoShootTargetController.h"
#include "player/Duze.h"
#include "player/GrabController.h"

namespace game {

namespace {

// The two layer indices work as a pair: SwitchTargetMode gives one of them weight 1 and the other
// weight 0, depending on inShootingState.
constexpr int kMovingLayer = 1;
constexpr int kShootingLayer = 2;
constexpr const char* kIdleTag = "idleState";
constexpr float kWeaponAnimSeconds = 0.4f;
constexpr float kTakeOffDrag = 1.f;
constexpr float kWeaponInHandDrag = 3.f;
// Best target scores (distance + priority) accepted, normally and in a boss fight.
constexpr float kScoreLimit = 105.f;
constexpr float kBossFightScoreLimit = 108.f;

bool LayerShowsIdle(const eng::Animator& animator, int layer) {
  return animator.GetCurrentAnimatorStateInfo(layer).IsTag(kIdleTag);
}

// The bias of a target: its parent's ASPriority when it has a parent, else its own object's.
float PriorityOf(const eng::Transform& target) {
  // A target that has a parent is judged by the parent alone, so an ASPriority on the child itself
  // has no effect. The value is added to a distance, so a lower priority makes a target more
  // attractive.
  const eng::Transform* holder = target.parent() ? target.parent() : &target;
  const auto priority = holder->sceneObject()->GetComponent<ASPriority>();
  return priority ? priority->priority : ASPriority::kDefaultPriority;
}

std::string PositionText(eng::Vector3 v) {
  return "(" + eng::text::FloatToString(v.x) + ", " + eng::text::FloatToString(v.y) + ", " +
         eng::text::FloatToString(v.z) + ")";
}

}  // namespace

// The control mode decides who aims: mode 0 reads the joystick, mode 2 picks a target while
// automatic shooting is allowed, and every other case falls through to the clean-up at the end.
void Duze::UpdateShootingInput() {
  const int32_t mode = DuzeDataController::GetCurrentShootControlInd();
  if (mode == 0) {
    if (_dynamicShootJoystick && _dynamicShootJoystick->sceneObject()->activeInHierarchy()) {
      ChangeShootAnimation(true, _dynamicShootJoystick->Horizontal(), _dynamicShootJoystick->Vertical());
    } else {
      // A hidden or absent joystick cannot report its release, so both flags are cleared here;
      // otherwise a shot held at that moment would go on.
      allowShoot = false;
      isShootWithTap = false;
    }
    return;
  }
  if (mode == 2 && allowAutoShoot && !isAutoShootEndGame) {
    // The target list is fetched again on each call and used at once, so ChooseTarget doesn't work
    // from an older list.
    targetObjects = AutoShootTargetController::FindTargets();
    ChooseTarget();
    return;
  }
  closestObject = {};
  closestDistance = std::numeric_limits<float>::infinity();
  isAutoShootActive = false;
  if (FieldOfViewGo && _fieldOfView) {
    // The view is stopped while its object is still active. Dropping _fieldOfView then makes this
    // block run once, until the field is assigned again.
    _fieldOfView->StopFov();
    FieldOfViewGo->SetActive(false);
    _fieldOfView = {};
  }
}

// Picks the target with the lowest sum of distance and priority. A target 10 away with priority 5
// scores 15 and beats one 8 away with priority 9, which scores 17. On equal scores the earlier
// entry stays.
void Duze::ChooseTarget() {
  closestObject = {};
  closestDistance = std::numeric_limits<float>::infinity();
  // Without shooting mode or a weapon there is no target at all, and the reset above has already
  // cleared the last one.
  if (!inShootingState || !CurrentWeapon) {
    isAutoShootActive = false;
    return;
  }
  const eng::Vector3 ship = transform()->position();
  for (const auto& target : targetObjects) {
    if (!target) continue;
    const float score = eng::Vector3::Distance(ship, target->position()) + PriorityOf(*target);
    if (score < closestDistance) {
      closestDistance = score;
      closestObject = target;
    }
  }
  // The comparison is strict: a score of 106 is accepted only in a boss fight, and exactly 105 is
  // refused outside one.
  const float limit = isInBossFight ? kBossFightScoreLimit : kScoreLimit;
  isAutoShootActive = !targetObjects.empty() && closestObject && closestDistance < limit;
  // After this method closestObject is set only when isAutoShootActive is true. closestDistance
  // may still hold the score of the refused target.
  if (!isAutoShootActive) closestObject = {};
}

// Applies one reading of the shooting stick. A centred stick counts as no input, so letting go
// ends the shooting just as leaving shooting mode does.
void Duze::ChangeShootAnimation(bool isShootingInput, float horizontal, float vertical) {
  if (!inShootingState || !isShootingInput || (horizontal == 0.f && vertical == 0.f)) {
    allowShoot = false;
    isShootWithTap = false;
    return;
  }
  allowShoot = true;
  isShootWithTap = true;
  // The shooting layer still shows idle when aiming begins, so the animator is rebound first.
  // SwitchTargetMode then sets the layer weights again, and the floats below are written last.
  if (duzeAnimator && LayerShowsIdle(*duzeAnimator, kShootingLayer)) {
    duzeAnimator->Rebind();
    SwitchTargetMode();
  }
  ShootJoystickMove = {horizontal, vertical};
  if (duzeAnimator) {
    // The stored stick values stay unscaled; only the animator gets them times 5, so a stick at
    // (0.5, 1) gives Horizontal 2.5 and Vertical 5.
    duzeAnimator->SetFloat("Vertical", 5.f * vertical);
    duzeAnimator->SetFloat("Horizontal", 5.f * horizontal);
  }
}

// Brings the texture, layer weights and grab detector into line with inShootingState, so callers
// must set that field first.
void Duze::SwitchTargetMode() {
  if (CurrentMapMat) CurrentMapMat->mainTexture = DefaultTexture;
  const auto grab = GetComponent<GrabController>();
  if (duzeAnimator) {
    duzeAnimator->SetLayerWeight(kMovingLayer, inShootingState ? 0.f : 1.f);
    duzeAnimator->SetLayerWeight(kShootingLayer, inShootingState ? 1.f : 0.f);
  }
  if (grab && grab->grabDetect) grab->grabDetect->SetActive(!inShootingState);
  // Shooting and carrying exclude each other: an item still held on entering shooting mode is
  // released.
  if (inShootingState && grab && grab->item) grab->ReleaseItem(false, false);
}

void Duze::EquipWeapon(Weapons weapon) {
  // A change still in progress is stopped first, so two routines can't both switch the weapon
  // objects and SelectedWeapon across their waits.
  StopRoutine("ChangeWeapon");
  StartRoutine("ChangeWeapon", ChangeWeapon(weapon));
}

// Swapping one weapon for another takes two waits of 0.4 s, 0.8 s in all. Equipping from empty
// hands or putting a weapon away takes one wait, and unequipping with nothing shown takes none.
eng::Routine Duze::ChangeWeapon(Weapons weapon) {
  if (duzeAnimator) {
    duzeAnimator->SetBool("CanEnterIdleState", false);
    duzeAnimator->SetBool("UnequipWeapon", weapon == Weapons::UnEquipped);
  }
  // SelectedWeapon reads Changing during the waits, while CurrentWeapon keeps the previous weapon
  // until the end of the routine.
  GameControl::SelectedWeapon = Weapons::Changing;
  bool anyShown = false;
  for (const Weapon& w : WeaponList) anyShown = anyShown || (w.weapon && w.weapon->activeSelf());
  if (anyShown) {
    if (playerBody) playerBody->SetDrag(kTakeOffDrag);
    if (duzeAnimator) duzeAnimator->Play("Shooting Layer.weapon_take_off_generic", kShootingLayer);
    co_yield eng::WaitSeconds{kWeaponAnimSeconds};
  }
  // The objects are switched between the two animations, after the old weapon is taken off and
  // before the new one is taken on.
  for (const Weapon& w : WeaponList)
    if (w.weapon) w.weapon->SetActive(w.id == weapon);
  if (weapon != Weapons::UnEquipped) {
    if (duzeAnimator) duzeAnimator->Play("Shooting Layer.weapon_take_on_generic", kShootingLayer);
    co_yield eng::WaitSeconds{kWeaponAnimSeconds};
    if (playerBody) playerBody->SetDrag(kWeaponInHandDrag);
  }
  if (duzeAnimator) duzeAnimator->SetBool("CanEnterIdleState", true);
  GameControl::SelectedWeapon = weapon;
  // Cleared before the search, so an id missing from WeaponList leaves no current weapon, which
  // ChooseTarget treats as having nothing to aim with.
  CurrentWeapon.reset();
  for (const Weapon& w : WeaponList) {
    if (w.id == weapon) {
      CurrentWeapon = w;
      break;
    }
  }
  if (weapon == Weapons::UnEquipped) {
    isBusy = false;
    // Must be false before SwitchTargetMode runs, or the shooting layer would keep its weight and
    // the grab detector would stay off.
    inShootingState = false;
    if (_dynamicShootJoystick) _dynamicShootJoystick->sceneObject()->SetActive(false);
    SwitchTargetMode();
  }
}

void Duze::ResetWeapons() {
  for (const Weapon& w : WeaponList)
    if (w.weapon) w.weapon->SetActive(false);
  // Without this, a change waiting on its animation could show a weapon again after all of them
  // were hidden.
  StopRoutine("ChangeWeapon");
}

void Duze::AnimateWhileAlive() {
  if (!duzeAnimator) return;
  eng::Animator& animator = *duzeAnimator;
  // Three cases follow: resting, shooting mode, and otherwise moving or busy, each with its own
  // source for the animator values.
  if (isIdle && !isBusy && !inShootingState) {
    if (!LayerShowsIdle(animator, kMovingLayer)) {
      animator.Rebind();
      animator.speed = 1.f;
      animator.Play("Moving Layer.idle_main_generic", kMovingLayer);
    }
    rnd = eng::Random::TimeSeeded().Range(1, 10);
    animator.SetInteger("RandomIdleVal", rnd);
  } else if (inShootingState) {
    // While aiming at a tap or a target the aim sets the floats.
    if (isShootWithTap || isAutoShootActive) return;
    // Moving again while the shooting layer shows idle rebinds the animator, and SwitchTargetMode
    // then restores the layer weights.
    if (!isIdle && LayerShowsIdle(animator, kShootingLayer)) {
      animator.Rebind();
      SwitchTargetMode();
    }
    // In shooting mode without an aim the movement stick drives the floats times 10, so half a
    // push gives 5; the branch below passes the velocity unscaled.
    animator.SetFloat("Vertical", 10.f * JoystickMove.y);
    animator.SetFloat("Horizontal", 10.f * JoystickMove.x);
  } else {
    if (LayerShowsIdle(animator, kMovingLayer)) {
      animator.Rebind();
      rnd = eng::Random::TimeSeeded().Range(1, 100);
    }
    animator.SetFloat("Vertical", duzeVelocity.y);
    animator.SetFloat("Horizontal", duzeVelocity.x);
  }
}

// --- operations nothing in the game calls ---

void Duze::ChangeShootAnimationForAutoShoot() {
  if (!closestObject || !duzeAnimator) return;
  const eng::Vector3 ship = transform()->position();
  const eng::Vector3 target = closestObject->position();
  eng::Log::Message("Duze position: " + PositionText(ship));
  eng::Log::Message("Target position: " + PositionText(target));
  // Normalising removes the distance: a target offset by (3, 4) in the plane gives Horizontal 3
  // and Vertical 4, however far away it is in that direction.
  const eng::Vector3 dir = (target - ship).normalized();
  duzeAnimator->SetFloat("Vertical", 5.f * dir.y);
  duzeAnimator->SetFloat("Horizontal", 5.f * dir.x);
}

void Duze::WeaponOneShootAnim() { eng::Animation::PlayOn(DuzeMesh, "weapon_shoot"); }

void Duze::WeaponShootingAnim() { eng::Animation::PlayOn(DuzeMesh, "weapon_shoot_idle"); }

eng::Routine Duze::PlayLaserEffect() {
  WeaponOneShootAnim();
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (CurrentWeapon && camera) {
    eng::Vector3 pointer = eng::Input::mousePosition();
    // The pointer needs a depth for the conversion. A camera at z -10 gives 10, which reaches the
    // plane z 0 when it looks along positive z.
    pointer.z = -camera->transform()->position().z;
    CurrentWeapon->DrawBeam(camera->ScreenToWorldPoint(pointer));
  }
  co_yield nullptr;
  // Tested again because a weapon change may have cleared CurrentWeapon during the yield.
  if (CurrentWeapon) CurrentWeapon->ClearBeam();
  WeaponShootingAnim();
}

void Duze::PickUpAnim() {
  if (!DuzeMesh) return;
  if (auto animation = DuzeMesh->GetComponent<eng::Animation>()) {
    animation->Play("take");
    animation->PlayQueued("hold");
  }
}

void Duze::ReleaseAnim() { eng::Animation::PlayOn(DuzeMesh, "release"); }

eng::Routine Duze::SetIdle() {
  static constexpr const char* kIdles[] = {"idle_main", "idle_var1", "idle_var2"};
  // The remainder keeps the index within the three clips: rnd 7 gives 1, so idle_var1. Carrying an
  // item overrides this choice, and also overrides the weapon idle.
  const char* clip = kIdles[static_cast<size_t>(rnd) % std::size(kIdles)];
  if (isMovingItem)
    clip = "hold";
  else if (inShootingState)
    clip = "weapon_idle";
  lastAnimationName = clip;
  eng::Animation::PlayOn(DuzeMesh, clip);
  // Stays 0 when the mesh, its animation or the clip is missing; the routine then yields with a
  // zero wait.
  float length = 0.f;
  if (DuzeMesh) {
    if (auto animation = DuzeMesh->GetComponent<eng::Animation>())
      if (const eng::AnimationState* state = animation->GetState(clip)) length = state->length;
  }
  co_yield eng::WaitSeconds{length};
}

void Duze::PlaceWeaponBullet(eng::Vector3 point) {
  if (!CurrentWeapon) return;
  const Weapon& w = *CurrentWeapon;
  if (!w.effect) return;
  eng::Transform* muzzle = w.effect->transform();
  const eng::Vector3 from = muzzle->position();
  // The angle is measured from the muzzle to the point: 3 right and 3 up gives 45 degrees. The
  // muzzle is turned first because the bullet takes over its rotation.
  const float angle = std::atan2(point.y - from.y, point.x - from.x) * eng::Mathf::Rad2Deg;
  muzzle->SetRotation(eng::Quaternion::Euler(0.f, 0.f, angle));
  if (w.bullet) world().Instantiate(w.bullet, from, muzzle->rotation());
}

void Duze::ShootWithLaser(eng::Vector3 point) { PlaceWeaponBullet(point); }

void Duze::ShootWithSonic(eng::Vector3 point) { PlaceWeaponBullet(point); }

void Duze::StartGravity() { eng::Log::Error("Duze: there is no routine \"Shooting\" to start", this); }

void Duze::StartSmaller() { eng::Log::Error("Duze: there is no routine \"Shooting\" to start", this); }

void Duze::DropBomb() {}

eng::Color Duze::CalculateNewColor(eng::Color from, eng::Color to, float t) {
  return eng::Color::Lerp(from, to, t);
}

void Duze::LaserGunVisualOverHeat() {
  for (const Weapon& w : WeaponList) {
    if (w.id != Weapons::Laser || !w.weapon) continue;
    // Every material of the laser's renderers gets the same heat share, so an overheat of 50 is
    // written as 0.5.
    for (const auto& renderer : w.weapon->GetComponentsInChildren<eng::Renderer>(true))
      for (const auto& material : renderer->materials())
        if (material) material->SetFloat("_Heat_Level", laserGunOverheat / 100.f);
  }
}

// Records one animator parameter as it is at construction; the type selects the getter, since each
// kind is read through its own call.
Duze::AnimParam::AnimParam(const eng::Animator& animator, const eng::AnimatorParameter& parameter)
    : type(parameter.type), name(parameter.name) {
  switch (type) {
    case eng::AnimatorParameterType::Float:
      value = animator.GetFloat(name);
      break;
    case eng::AnimatorParameterType::Int:
      value = animator.GetInteger(name);
      break;
    case eng::AnimatorParameterType::Bool:
      value = animator.GetBool(name);
      break;
    case eng::AnimatorParameterType::Trigger:
      value = animator.GetTrigger(name);
      break;
  }
}

}  // namespace game
