#pragma once
// The game's music tracks by number (eng::AudioManager's music, called with the value's
// number).
#include <cstdint>

#include "engine/meta/TypeOf.h"

namespace game {

enum class Music : int32_t {
  fight_theme = 0,
  main_menu = 1,
  planet_desert = 2,
  planet_gas = 3,
  planet_ruin = 4,
  planet_vulcan = 5,
  planet_waterfall = 6,
  tutorial_theme = 7,
};

ENG_ENUM(Music, "Music", fight_theme, main_menu, planet_desert, planet_gas, planet_ruin, planet_vulcan,
         planet_waterfall, tutorial_theme)

// The value's number for the audio manager.
[[nodiscard]] constexpr int32_t ToClip(Music track) { return static_cast<int32_t>(track); }

}  // namespace game
