#pragma once
// The game's two start-up hooks, which run the app's start-up table: OnBSL its before-load
// entries, once before the first scene loads; OnASL its after-load entries, once after it.
#include "core/StartupTable.h"

namespace game {

struct RTInvoker {
  // The table the hooks run; the app hands it over before the engine boots and keeps it alive.
  static inline const vexa::StartupTable* table = nullptr;

  static void OnBSL();
  static void OnASL();

  static void ResetForTests() { table = nullptr; }
};

}  // namespace game
