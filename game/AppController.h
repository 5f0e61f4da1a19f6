#pragma once
// The state that flows between scenes: the chosen planet and level, the level being played,
// which tutorial or story panel the menu shows next, and the HUD bars' colours and limits.
// Every screen and level reads and writes these statics directly; nothing saves them.
#include <cstdint>
#include <string>

#include "core/BasicSingleton.h"
#include "engine/math/Color.h"

namespace game {

class AppController : public vexa::BasicSingleton<AppController> {
 public:
  // Set by AppControllerInit.
  bool Initialized = false;

  // Row chosen within the planet's level wheel, counted from 1; 0 = none.
  static inline int32_t PLANET_SELECTED_LEVEL_ID = 0;
  // Scene-name prefix of the chosen planet ("Level", "WaterFall", "Ruin", "Desert", "Vulcan",
  // "Tutorial", "EndGame").
  static inline std::string PLANET_LEVEL_PREFIX = "Tutorial";
  static inline std::string PLANET_NAME = "IONOS";
  static inline int32_t PLANET_START_LEVEL_ID = 0;
  static inline int32_t PLANET_MAXIMUM_AVAILABLE_LEVELS = 6;
  static inline int32_t PLANET_CURRENT_MAX_PLAYABLE_LEVEL = 1;
  // The level played: PLANET_START_LEVEL_ID + max(PLANET_SELECTED_LEVEL_ID - 1, 0).
  static inline int32_t PLAY_LEVEL = 0;
  static inline int32_t PLANET_ID = 0;
  // The fade image's colour when a level or the galaxy opens (channels as floats; any alpha of
  // 1 or more is opaque).
  static inline eng::Color PLANET_COLOR{0.f, 0.f, 0.f, 255.f};
  // Degrees on the radial level selector.
  static inline int32_t BASE_LEVEL_ANGLE = 40;
  static inline int32_t LEVEL_ANGLE_STEP = 6;
  static inline int32_t LEVEL_ANGLE_START = 40;
  static inline bool SHOW_GALAXY = false;
  static inline bool SHOW_TUTORIAL_HOME = false;
  static inline bool SHOW_TUTORIAL_GALAXY = false;
  static inline bool SHOW_TUTORIAL_START = false;
  static inline bool SHOW_TUTORIAL_UPGRADE = false;
  static inline bool START_ENDGAME = false;
  static inline bool CAN_SHOW_FATHERSHIP_UPGRADE = false;
  static inline std::string LAST_PLAYED_LEVEL;
  static inline bool FORCE_SHOW_PREVIOUS_PLANET = false;
  // Story dialog the home screen shows; 0 = none.
  static inline int32_t SHOW_DIALOG_NUMBER = 0;
  static inline bool IS_MODIFIED_LEVEL_RESTART = false;
  static inline eng::Color HEALTH_BAR_COLOR{3.f / 255.f, 238.f / 255.f, 1.f, 255.f};
  static inline eng::Color STAMINA_BAR_COLOR{3.f / 255.f, 238.f / 255.f, 1.f, 255.f};
  // Percent.
  static inline float HEALTH_BAR_RED_LIMIT = 25.f;
  static inline float STAMINA_BAR_RED_LIMIT = 25.f;
  static inline float OVERHEAT_BAR_RED_LIMIT = 75.f;

  // Once per run (the instance's Initialized guards it): the screen never sleeps, the saved
  // progress is loaded, and the level choice goes back to the tutorial's.
  static void AppControllerInit();

  // Every static back to its start value and a fresh instance.
  static void ResetForTests();
};

}  // namespace game
