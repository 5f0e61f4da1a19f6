/*
 * Sets up the state shared between scenes once per run and can put all of it back for tests. The
 * guard is the Initialized flag on the singleton instance, not a static, so destroying the
 * instance in the reset also lets the next AppControllerInit do its full work again.
 */
#include "game/AppController.h"

#include "engine/platform/Screen.h"
#include "game/DuzeDataController.h"

namespace game {

void AppController::AppControllerInit() {
  AppController& self = Instance();
  if (self.Initialized) return;
  eng::Screen::SetSleepTimeout(eng::SleepTimeout::NeverSleep);
  (void)DuzeDataController::GetDuzeData();
  PLANET_SELECTED_LEVEL_ID = 0;
  PLANET_START_LEVEL_ID = 0;
  PLANET_LEVEL_PREFIX = "Tutorial";
  // Set last, so an exception while the progress loads leaves the flag false and the next call
  // starts over.
  self.Initialized = true;
}

void AppController::ResetForTests() {
  DestroyInstanceForTests();
  // These values repeat the initialisers in the header, so a changed default or a new static has
  // to be entered in both places.
  PLANET_SELECTED_LEVEL_ID = 0;
  PLANET_LEVEL_PREFIX = "Tutorial";
  PLANET_NAME = "IONOS";
  PLANET_START_LEVEL_ID = 0;
  PLANET_MAXIMUM_AVAILABLE_LEVELS = 6;
  PLANET_CURRENT_MAX_PLAYABLE_LEVEL = 1;
  PLAY_LEVEL = 0;
  PLANET_ID = 0;
  PLANET_COLOR = {0.f, 0.f, 0.f, 255.f};
  BASE_LEVEL_ANGLE = 40;
  LEVEL_ANGLE_STEP = 6;
  LEVEL_ANGLE_START = 40;
  SHOW_GALAXY = false;
  SHOW_TUTORIAL_HOME = false;
  SHOW_TUTORIAL_GALAXY = false;
  SHOW_TUTORIAL_START = false;
  SHOW_TUTORIAL_UPGRADE = false;
  START_ENDGAME = false;
  CAN_SHOW_FATHERSHIP_UPGRADE = false;
  LAST_PLAYED_LEVEL.clear();
  FORCE_SHOW_PREVIOUS_PLANET = false;
  SHOW_DIALOG_NUMBER = 0;
  IS_MODIFIED_LEVEL_RESTART = false;
  HEALTH_BAR_COLOR = {3.f / 255.f, 238.f / 255.f, 1.f, 255.f};
  STAMINA_BAR_COLOR = {3.f / 255.f, 238.f / 255.f, 1.f, 255.f};
  HEALTH_BAR_RED_LIMIT = 25.f;
  STAMINA_BAR_RED_LIMIT = 25.f;
  OVERHEAT_BAR_RED_LIMIT = 75.f;
}

}  // namespace game
