#pragma once
// The in-level pause and death menu: what the ship's death panel sets and asks of it.
#include <cstdint>
#include <vector>

#include "core/BaseBehaviour.h"

namespace game {

class PauseGUIController : public vexa::BaseBehaviour {
 public:
  // Show the hint line when the panel opens.
  bool showHint = false;

  // Lays the panel out: with the continue button or not, and with its buttons re-placed.
  void SetupPausePanel(bool showContinueButton, bool updateButtonPositions);

  // The calls made so far, in order (the panel itself comes with the pause screen).
  struct SetupCall {
    bool showContinueButton = false;
    bool updateButtonPositions = false;
    friend bool operator==(const SetupCall&, const SetupCall&) = default;
  };
  std::vector<SetupCall> setupPausePanelCalls;
};

}  // namespace game
