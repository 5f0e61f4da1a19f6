#pragma once
// The call-mothership button. For now only what the level manager sets and reads.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class CallMotherShipButtonController final : public eng::Behaviour {
 public:
  // Set every frame by the level manager: the ship is out of energy and no help is coming.
  bool ShowWithProgressCircle = false;
  // The watch-advertisement offer is open.
  bool isWatchAdShowing = false;
};

}  // namespace game
