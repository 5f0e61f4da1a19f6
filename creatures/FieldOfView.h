#pragma once
// A vision cone. For now only its reach, which the ship sets.
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class FieldOfView : public eng::Behaviour {
 public:
  // Reach of the scan, in units.
  float viewRadius = 0.f;
  ENG_STORED(FieldOfView, eng::Behaviour, viewRadius)

  // Set by the owner: the scan runs only while on screen; the fan is redrawn only while the
  // ship is near.
  bool isOnScreen = false;
  bool isDuzeNear = false;
  // Cancels a pending switch of the fan. Recorded for now.
  int32_t stopFovCalls = 0;
  void StopFov() { ++stopFovCalls; }
  // Shows or hides the fan after `delay` seconds. Recorded for now.
  struct ViewSwitch {
    bool isOn = false;
    float delay = 0.f;
  };
  std::vector<ViewSwitch> viewSwitches;
  void SwitchVisualizedViewState(bool isOn, float delay) { viewSwitches.push_back({isOn, delay}); }
};

}  // namespace game
