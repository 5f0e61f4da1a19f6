#pragma once
// The loading mask's entry points for a scene change.
#include "engine/routine/Routine.h"

namespace game {

struct LoadingGUIHandler {
  // The mask's StartLoading, to be run on a host that outlives scene loads.
  static eng::Routine InitializeInternal();
  // Starts the mask's background load of the next scene.
  static void LoadSceneInternal();
};

}  // namespace game
