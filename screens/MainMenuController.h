#pragma once
// The galaxy map screen of the menu scene.
#include "core/VexaSingleton.h"

namespace game {

class MainMenuController final : public vexa::VexaSingleton<MainMenuController> {
 public:
  // The galaxy tutorial runs; set by the home screen, cleared when a level starts.
  bool IsTutorial = false;
  // Set and cleared with IsTutorial; read by nothing.
  bool HideHomeButton = false;
  bool HideSatelliteButton = false;

  ENG_STORED(MainMenuController, vexa::VexaSingleton<MainMenuController>, IsTutorial, HideHomeButton,
             HideSatelliteButton)
};

}  // namespace game
