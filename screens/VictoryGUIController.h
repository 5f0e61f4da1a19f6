#pragma once
// An older victory screen with a restart and a continue button. A plain component: nothing
// reaches it through a singleton.
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"

namespace game {

class VictoryGUIController final : public eng::Behaviour {
 public:
  ENG_INVOKABLE(VictoryGUIController, eng::Behaviour, OnRestartButton, OnContinueButton)

  // Loads the level played again.
  void OnRestartButton();
  // Loads the galaxy map through the game manager.
  void OnContinueButton();
};

}  // namespace game
