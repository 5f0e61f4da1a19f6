#pragma once
// The weapon button's touch area: a tap (released within 250 ms) draws or holsters the weapon;
// a longer press opens the radial weapon menu while the finger is down, and releasing arms
// whatever the menu selected.
#include "engine/content/HandleType.h"
#include "engine/platform/Stopwatch.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "player/WeaponController.h"
#include "screens/DuzeHUDSpawner.h"

namespace game {

class WeaponImageHelper final : public eng::Behaviour,
                                public eng::IPointerDownHandler,
                                public eng::IPointerUpHandler {
 public:
  // A press held longer than this (milliseconds) opens the radial menu.
  static constexpr int64_t kLongPressMs = 250;

  eng::Ref<WeaponController> _weaponController;
  // The object carrying the radial menu's spawner.
  eng::Ref<eng::SceneObject> _weaponOnOffButton;
  ENG_STORED(WeaponImageHelper, eng::Behaviour, _weaponController, _weaponOnOffButton)

  bool isTouched = false;
  bool isLongTouch = false;
  bool inProgress = false;
  eng::Touch touch;

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

  [[nodiscard]] const eng::Stopwatch& stopwatch() const { return stopwatch_; }

 protected:
  void OnStarted() override;
  void Tick() override;

 private:
  eng::Ref<DuzeHUDSpawner> _DuzeHUDSpawner;
  eng::Stopwatch stopwatch_;
};

}  // namespace game
