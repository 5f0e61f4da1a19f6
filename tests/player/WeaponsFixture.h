#pragma once
// A level-like world around the ship for the aiming, weapon and shooting tests: the saved
// progress fresh, the ship with its body, its animator (the moving and shooting layers and their
// idle tags), its claw and its two shooting controllers, and the monotonic clock under the
// test's hand.
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

inline eng::AnimatorState AnimState(std::string name, std::string tag = {}, float length = 1.f,
                                    bool loop = true) {
  eng::AnimatorState s;
  s.name = std::move(name);
  s.tag = std::move(tag);
  s.length = length;
  s.loop = loop;
  return s;
}

inline eng::AnimatorLayer AnimLayer(std::string name, float weight, std::vector<eng::AnimatorState> states) {
  eng::AnimatorLayer l;
  l.name = std::move(name);
  l.defaultWeight = weight;
  l.states = std::move(states);
  return l;
}

inline eng::AnimatorParameter AnimParameter(std::string name, eng::AnimatorParameterType type) {
  eng::AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  return p;
}

// The ship's animator: layer 1 moves, layer 2 shoots; both have an idle state tagged "idleState".
inline std::shared_ptr<eng::AnimatorController> ShipAnimatorController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->name = "Duze";
  using P = eng::AnimatorParameterType;
  c->parameters = {AnimParameter("CanEnterIdleState", P::Bool), AnimParameter("UnequipWeapon", P::Bool),
                   AnimParameter("Vertical", P::Float), AnimParameter("Horizontal", P::Float),
                   AnimParameter("RandomIdleVal", P::Int)};
  c->layers = {
      AnimLayer("Base Layer", 1.f, {AnimState("empty")}),
      AnimLayer("Moving Layer", 1.f,
                {AnimState("fly_generic"), AnimState("idle_main_generic", "idleState"),
                 AnimState("death_generic", "", 1.f, false)}),
      AnimLayer("Shooting Layer", 0.f,
                {AnimState("weapon_idle_generic", "idleState"), AnimState("weapon_aim_generic"),
                 AnimState("weapon_take_on_generic", "", 0.4f, false),
                 AnimState("weapon_take_off_generic", "", 0.4f, false)}),
  };
  return c;
}

class WeaponsFixture : public GameFixture {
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
  // Frames in step with the monotonic clock (20 ms each), as on a device.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      AdvanceClockMs(20);
      world.Frame();
    }
  }

  eng::Ref<Duze> ship;
  eng::Ref<eng::Animator> animator;
  eng::Ref<GrabController> grab;
  eng::Ref<ShootController> shooter;
  eng::Ref<ShootTapController> tapShooter;
};

}  // namespace game::testing
