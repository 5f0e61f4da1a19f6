#pragma once
// The music state of the whole game: the planet music picked by the level's prefix, where each
// planet's track stopped (in memory, for the run of the process), and the crossfades to and
// from the fight music. Everything is static and survives scene changes; the one instance only
// carries `Initialized`.
//
// Music table (prefix matched exactly and case-sensitively):
//   "Level" planet_gas, "WaterFall" planet_waterfall, "Desert" planet_desert, "Ruin"
//   planet_ruin, "Vulcan" planet_vulcan: fade in over 6 s, position saved and restored;
//   "EndGame" planet_vulcan (the Vulcan source, no position), "Tutorial" and "Loading"
//   tutorial_theme: fade in over 2 s. After a fight every row but "Loading" crossfades back
//   over 4 s.
#include <string>

#include "core/BasicSingleton.h"
#include "engine/audio/AudioSource.h"

namespace game {

class MusicController : public vexa::BasicSingleton<MusicController> {
 public:
  static inline eng::AudioSource TUTORIAL_MUSIC;
  // Set by the main menu.
  static inline eng::AudioSource MAIN_MENU_MUSIC;
  // Seconds; written by the fade controller, read by the main menu.
  static inline float MAIN_MENU_LAST_TIMESTAMP = 0.f;
  static inline eng::AudioSource PLANET_GAS_MUSIC;
  static inline float PLANET_GAS_LAST_TIMESTAMP = 0.f;
  static inline eng::AudioSource PLANET_WATERFALL_MUSIC;
  static inline float PLANET_WATERFALL_LAST_TIMESTAMP = 0.f;
  static inline eng::AudioSource PLANET_DESERT_MUSIC;
  static inline float PLANET_DESERT_LAST_TIMESTAMP = 0.f;
  static inline eng::AudioSource PLANET_RUIN_MUSIC;
  static inline float PLANET_RUIN_LAST_TIMESTAMP = 0.f;
  static inline eng::AudioSource PLANET_VULCAN_MUSIC;
  static inline float PLANET_VULCAN_LAST_TIMESTAMP = 0.f;
  // The prefix last given to StartOrContinueMainMusic.
  static inline std::string currentSceneName;

  bool Initialized = false;

  // Makes the instance on first use and sets Initialized. Called once by the boot.
  static void MusicControllerInit();
  // The music of a level's planet: currentSceneName = sceneName; for a row of the table, fades
  // to its track over forceFadeTime when it is 0 or more, else over the row's default, keeps the
  // source, and for a planet row moves to the saved position when it is above 0. Any other
  // prefix changes nothing else.
  static void StartOrContinueMainMusic(const std::string& sceneName, float forceFadeTime);
  // Stores the current planet's playback time, provided its source still plays the planet's
  // track (a track the fight music faded out and stopped keeps the position saved before).
  static void SaveCurrentTimeStampForMusic();
  // Saves the position, then stops the music.
  static void StopCurrentMusic();
  // Saves the position, then crossfades to fight_theme over 2 s.
  static void FadeInFightMusic();
  // Crossfades back to the row's track over 4 s (a planet row resumes at its saved position);
  // "Loading" and unknown prefixes: nothing.
  static void FadeOutFightMusic();

  // Back to the start values (no instance, empty sources, positions 0, no scene name).
  static void ResetForTests();
};

}  // namespace game
