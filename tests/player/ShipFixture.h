#pragma once
// A level-like world around the ship for the aiming, weapon and shooting tests: the saved
// progress fresh, the ship with its body, its animator (the moving and shooting layers and their
// idle tags), its claw and its two shooting controllers, and the monotonic clock under the
// test's hand.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/DuzeDataController.h"
#include "player/AutoShootTargetController.h"
#include "player/Duze.h"
#include "player/GrabController.h"
#include "player/ShootController.h"
#include "player/ShootTapController.h"
#include "player/WeaponController.h"
#include "screens/DuzeHUDSpawner.h"
#include "tests/game/GameFixture.h"

namespace game::testing {

inline void ResetPlayerStatics() {
  Duze::ResetForTests();
  WeaponController::ResetForTests();
  ShootTapController::ResetForTests();
  AutoShootTargetController::ResetForTests();
  DuzeHUDSpawner::ResetForTests();
}

// The ship's animator: layer 1 moves, layer 2 shoots; both have an idle state tagged "idleState".
inline std::shared_ptr<eng::AnimatorController> ShipAnimatorController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Duze";
  using P = eng::AnimatorParameterType;
  c->parameters = {{"CanEnterIdleState", P::Bool, 0.f, 0, true},
                   {"UnequipWeapon", P::Bool},
                   {"Vertical", P::Float},
                   {"Horizontal", P::Float},
                   {"RandomIdleVal", P::Int}};
  eng::AnimatorLayer base{"Base Layer", 1.f, "empty", {{"empty"}}};
  eng::AnimatorLayer moving{"Moving Layer", 1.f, "fly_generic", {}};
  moving.states = {{"fly_generic", "", 1.f, 1.f, true},
                   {"idle_main_generic", "idleState", 1.f, 1.f, true},
                   {"death_generic", "", 1.f}};
  eng::AnimatorLayer shooting{"Shooting Layer", 0.f, "weapon_idle_generic", {}};
  shooting.states = {{"weapon_idle_generic", "idleState", 1.f, 1.f, true},
                     {"weapon_aim_generic", "", 1.f, 1.f, true},
                     {"weapon_take_on_generic", "", 0.4f},
                     {"weapon_take_off_generic", "", 0.4f}};
  c->layers = {base, moving, shooting};
  return c;
}

class ShipFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ResetPlayerStatics();
    DuzeDataController::SetDuzeData(*vexa::StorageManager::Data<DuzeData>());
    world->platform().clock().UseManual();
    eng::Random::PinTimeSeed(7);
  }
  void TearDown() override {
    eng::Random::UnpinTimeSeed();
    ResetPlayerStatics();
    GameFixture::TearDown();
  }

  // The ship at `position`; its own steps are left on unless `ticking` is false, so a test can
  // set its fields without the frame changing them.
  eng::Ref<Duze> Ship(eng::Vector3 position = {}, bool ticking = true) {
    auto builder = world.Spawn("Duze", position).Tag("DUZE");
    auto body = builder.Add<eng::Rigidbody2D>();
    body->SetGravityScale(0.f);
    animator = builder.Add<eng::Animator>();
    animator->SetController(ShipAnimatorController());
    grab = builder.Add<GrabController>();
    shooter = builder.Add<ShootController>();
    tapShooter = builder.Add<ShootTapController>();
    auto duze = builder.Add<Duze>();
    duze->duzeAnimator = animator;
    duze->SetEnabled(ticking);
    ship = duze;
    return duze;
  }

  static void ShootControl(int32_t mode) { DuzeDataController::SetCurrentShootControl(mode); }
  void AdvanceClockMs(int64_t ms) { world->platform().clock().AdvanceNanoseconds(ms * 1'000'000); }

  eng::Ref<Duze> ship;
  eng::Ref<eng::Animator> animator;
  eng::Ref<GrabController> grab;
  eng::Ref<ShootController> shooter;
  eng::Ref<ShootTapController> tapShooter;
};

}  // namespace game::testing
