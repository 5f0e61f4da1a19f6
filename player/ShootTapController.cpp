/*
 * Decides once a frame whether ShootLaser is called. While the ship is in the shooting state, Tick
 * rebuilds the button list, picks the stick, auto or tap path by the saved mode and lets it run
 * only when the gate is open. The three paths share one stopwatch, fireRate and lastShot, and Fire
 * renews the last two at every shot call, so changing the mode does not get round the gap.
 */
#include "player/ShootTapController.h"

#include <string_view>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/DuzeDataController.h"
#include "player/Duze.h"
#include "player/LaserGunLevels.h"
#include "player/ShootController.h"

namespace game {

namespace {

// ASCII case folding is enough: no other character lower-cases into "button".
bool NameHasButton(std::string_view name) {
  constexpr std::string_view kWord = "button";
  if (name.size() < kWord.size()) return false;
  for (size_t i = 0; i + kWord.size() <= name.size(); ++i) {
    size_t j = 0;
    for (; j < kWord.size(); ++j) {
      char c = name[i + j];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kWord[j]) break;
    }
    if (j == kWord.size()) return true;
  }
  return false;
}

}  // namespace

void ShootTapController::OnStarted() { stopwatch_ = eng::Stopwatch(); }

ShootController* ShootTapController::Shooter() {
  if (!shootController_) shootController_ = GetComponent<ShootController>();
  return shootController_.get();
}

void ShootTapController::CollectButtons() {
  sceneObjects.clear();
  for (eng::SceneObject* o : world().Objects(false))
    if (NameHasButton(o->name())) sceneObjects.emplace_back(o);
}

bool ShootTapController::GatePasses() const {
  // With a gap of 300 and the last shot at 1200, the next passes only above 1500.
  return !stopwatch_.IsRunning() ||
         static_cast<float>(stopwatch_.ElapsedMilliseconds()) > fireRate + lastShot;
}

void ShootTapController::Tick() {
  const eng::Ref<Duze>& duze = Duze::Instance();
  ShootController* shooter = Shooter();
  // The Gravity tag stops here, while Scaler goes on and ShootLaser turns it into a beam start.
  if (!duze || !duze->inShootingState || !shooter || shooter->tag == "Gravity") return;
  CollectButtons();
  const int32_t mode = DuzeDataController::GetCurrentShootControlInd();
  if (mode == 0) {
    if (duze->allowShoot && GatePasses()) ShootWithFireRate();
  } else if (mode == 2 && duze->allowAutoShoot) {
    if (GatePasses()) AutoShoot();
  } else if (eng::Input::touchCount() > 0 && canShoot && GatePasses()) {
    // Auto mode without allowAutoShoot also ends up here; ShootLaser then still aims at the
    // closest target instead of the tap.
    TapToShootV2();
  }
}

template <class Shot>
void ShootTapController::Fire(Shot&& shot) {
  fireRate = LaserGunLevels::CurrentFireGapMs();
  canShoot = false;
  if (ShootController* shooter = Shooter()) shot(*shooter);
  canShoot = true;
  // Counted even when ShootLaser fires nothing, so the overheat sound keeps to the gap too.
  lastShot = static_cast<float>(stopwatch_.ElapsedMilliseconds());
}

void ShootTapController::ShootWithFireRate() {
  stopwatch_.Start();
  Fire([](ShootController& s) { s.ShootLaser(false, eng::Vector3::zero, {}, false, false); });
}

void ShootTapController::AutoShoot() {
  stopwatch_.Start();
  // The zero point is only a filler, as auto mode puts the closest target in its place.
  Fire([](ShootController& s) { s.ShootLaser(true, eng::Vector3::zero, {}, false, false); });
}

void ShootTapController::TapToShootV2() {
  stopwatch_.Start();
  const int count = eng::Input::touchCount();
  if (count == 0) return;
  // With two fingers down the first is taken to be on the stick.
  const eng::Touch touch = eng::Input::GetTouch(count >= 2 ? 1 : 0);
  // Must run before the other exits, because it also keeps pressTime.
  if (IsLongTounch(touch)) return;
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (!camera) return;
  const float depth = camera->nearClipPlane + kTapDepth;
  const eng::Vector3 p = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
  for (const auto& button : sceneObjects) {
    if (!button) continue;
    const eng::Vector3 at = button->transform()->position();
    const eng::Vector3 b = camera->ScreenToWorldPoint({at.x, at.y, depth});
    // A button at (1, 2) in world space shields x from 1 to 1.6 and y from 1.4 to 2.6, edges not
    // included.
    if (b.x < p.x && p.x < b.x + kButtonBoxWidth && b.y - kButtonBoxHalfHeight < p.y &&
        p.y < b.y + kButtonBoxHalfHeight)
      return;
  }
  Fire([&p](ShootController& s) { s.ShootLaser(true, eng::Vector3(p.x, p.y, 0.f), {}, true, false); });
}

bool ShootTapController::IsLongTounch(const eng::Touch& touch) {
  switch (touch.phase) {
    case eng::TouchPhase::Began:
      pressTime = 0.f;
      return true;
    case eng::TouchPhase::Moved:
      return true;
    case eng::TouchPhase::Stationary:
      pressTime += eng::Time::deltaTime();
      return true;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Canceled:
      // Only stationary time counts: 0.2 seconds is a tap, exactly 0.5 is not. The next Began
      // clears what a short tap leaves.
      if (pressTime < kLongTouchSeconds) return false;
      pressTime = 0.f;
      return true;
  }
  return true;
}

}  // namespace game
