#pragma once
// The HUD's progress tracker: a marker on a bar that follows the ship from the first to the
// last mothership, with an icon of the mothership the ship is nearer to.
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "uitools/HerpElement.h"

namespace game {

class GameHandler;

class ProgressController final : public eng::Behaviour {
 public:
  eng::Ref<vexa::HerpElement> MothershipIcon1;
  eng::Ref<vexa::HerpElement> MothershipIcon2;
  eng::Ref<eng::RectTransform> ProgressRT;  // the bar
  eng::Ref<eng::RectTransform> Tracker;     // the marker
  ENG_STORED(ProgressController, eng::Behaviour, MothershipIcon1, MothershipIcon2, ProgressRT, Tracker)

  // Bar width in canvas units and level length in metres (last mothership x - first x), both
  // taken at the start.
  float pbLength = 0.f;
  float lvlLength = 0.f;

  // Anchored heights the icons move to, the speed they move at, and their fixed x.
  static constexpr float kHiddenIconY = 40.f;
  static constexpr float kShownIconY = 10.f;
  static constexpr float kIconSpeed = 40.f;  // canvas units per second
  static constexpr float kIcon1X = 62.f;
  static constexpr float kIcon2X = -62.f;

 protected:
  void OnStarted() override;
  void Tick() override;

 private:
  [[nodiscard]] bool HasBothMotherships() const;

  eng::Ref<GameHandler> _gameHandler;
};

}  // namespace game
