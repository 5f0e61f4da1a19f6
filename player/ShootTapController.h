#pragma once
// The input side of the laser: decides each frame, by the saved shoot-control mode, whether a
// shot is fired ("js" the fire stick, "ts" a tap, "as" automatic aim), no faster than the fire
// gap of the upgrade table. On the ship's object, beside ShootController.
#include <vector>

#include "engine/platform/Stopwatch.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Behaviour.h"

namespace game {

class ShootController;

class ShootTapController final : public eng::Behaviour {
 public:
  // A stationary touch held this long (seconds) is a long press, not a tap.
  static constexpr float kLongTouchSeconds = 0.5f;
  // The box right of and around a button's position in which a tap never shoots.
  static constexpr float kButtonBoxWidth = 0.6f;
  static constexpr float kButtonBoxHalfHeight = 0.6f;
  // Taps are taken this far in front of the main camera's near plane.
  static constexpr float kTapDepth = 6.f;

  // Every scene object whose lower-cased name contains "button", rebuilt each frame while the
  // ship is in the shooting state; taps on them never shoot.
  static inline std::vector<eng::Ref<eng::SceneObject>> sceneObjects;
  static void ResetForTests() { sceneObjects.clear(); }

  bool canShoot = true;
  // Milliseconds: the gap after lastShot, recomputed at every shot.
  float fireRate = 5.f;
  // Milliseconds on the stopwatch right after the last shot call.
  float lastShot = 0.f;
  // Seconds the current touch has been held stationary.
  float pressTime = 0.f;

  void ShootWithFireRate();
  void AutoShoot();
  void TapToShootV2();
  // Pointer events on the ship change nothing: touches are read every frame instead.
  void OnPointerDown() {}
  void OnPointerUp() {}
  // False only when a short tap has just ended (a shot now).
  bool IsLongTounch(const eng::Touch& touch);

  [[nodiscard]] const eng::Stopwatch& stopwatch() const { return stopwatch_; }

 protected:
  void OnStarted() override;
  void Tick() override;

 private:
  // Runs a path only when the stopwatch is not running or more than fireRate ms have passed
  // since lastShot.
  [[nodiscard]] bool GatePasses() const;
  // The shot pattern shared by the three paths around one ShootLaser call.
  template <class Shot>
  void Fire(Shot&& shot);
  void CollectButtons();
  [[nodiscard]] ShootController* Shooter();

  eng::Stopwatch stopwatch_;
  eng::Ref<ShootController> shootController_;
};

}  // namespace game
