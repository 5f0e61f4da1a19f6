#pragma once
// A vision cone. For now its reach, which the ship sets, and the switches its owner flips,
// recorded.
#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class FieldOfView : public eng::Behaviour {
 public:
  // Reach of the scan, in units.
  float viewRadius = 0.f;
  // The scan runs only while set; the owner sets it (a cube's first patrol).
  bool isOnScreen = false;
  // The fan is redrawn only while set; the owner sets it while the ship is near.
  bool isDuzeNear = false;
  ENG_STORED(FieldOfView, eng::Behaviour, viewRadius, isOnScreen, isDuzeNear)

  // Cancels a pending switch of the fan.
  void StopFov() { ++stopFovCalls; }
  // Shows or hides the fan after `delay` seconds.
  void SwitchVisualizedViewState(bool isOn, float delay) { switchCalls.push_back({isOn, delay}); }

  struct SwitchCall {
    bool isOn = false;
    float delay = 0.f;
  };
  int32_t stopFovCalls = 0;
  std::vector<SwitchCall> switchCalls;
};

}  // namespace game
