/*
 * Plays the music that belongs to a scene prefix and remembers where planet tracks stopped.
 * StartOrContinueMainMusic stores the prefix, and the later save and fight calls find their table
 * row through it, so it must run first. Positions are saved before a track is stopped or faded out
 * and restored after it is started again.
 */
#include "world/MusicController.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioManager.h"
#include "world/Music.h"

namespace game {

namespace {

struct MusicRow {
  std::string_view prefix;
  Music track;
  eng::AudioSource* source;
  float* position;  // null: the row saves no position
  float fadeSeconds;
  bool fightReturn;  // crossfades back after a fight
};

using MC = MusicController;

// The rows point at the static members, so writing through a row changes the shared state. EndGame
// shares the Vulcan source but has no position, so it neither resumes nor overwrites the one saved
// for Vulcan.
const std::array<MusicRow, 8>& Rows() {
  static const std::array<MusicRow, 8> rows{{
      {"Level", Music::planet_gas, &MC::PLANET_GAS_MUSIC, &MC::PLANET_GAS_LAST_TIMESTAMP, 6.f, true},
      {"WaterFall", Music::planet_waterfall, &MC::PLANET_WATERFALL_MUSIC,
       &MC::PLANET_WATERFALL_LAST_TIMESTAMP, 6.f, true},
      {"Desert", Music::planet_desert, &MC::PLANET_DESERT_MUSIC, &MC::PLANET_DESERT_LAST_TIMESTAMP, 6.f,
       true},
      {"Ruin", Music::planet_ruin, &MC::PLANET_RUIN_MUSIC, &MC::PLANET_RUIN_LAST_TIMESTAMP, 6.f, true},
      {"Vulcan", Music::planet_vulcan, &MC::PLANET_VULCAN_MUSIC, &MC::PLANET_VULCAN_LAST_TIMESTAMP, 6.f,
       true},
      {"EndGame", Music::planet_vulcan, &MC::PLANET_VULCAN_MUSIC, nullptr, 2.f, true},
      {"Tutorial", Music::tutorial_theme, &MC::TUTORIAL_MUSIC, nullptr, 2.f, true},
      {"Loading", Music::tutorial_theme, &MC::TUTORIAL_MUSIC, nullptr, 2.f, false},
  }};
  return rows;
}

const MusicRow* FindRow(std::string_view prefix) {
  for (const MusicRow& row : Rows()) {
    if (row.prefix == prefix) return &row;
  }
  return nullptr;
}

void RestorePosition(const MusicRow& row) {
  // Position 0 counts as nothing saved, so the music is not moved.
  if (row.position && *row.position > 0.f) eng::AudioManager::Current().SetMusicPosition(*row.position);
}

constexpr float kFightFadeIn = 2.f;
constexpr float kFightFadeOut = 4.f;

}  // namespace

void MusicController::MusicControllerInit() {
  MusicController& self = Instance();
  if (!self.Initialized) self.Initialized = true;
}

void MusicController::StartOrContinueMainMusic(const std::string& sceneName, float forceFadeTime) {
  // Stored even for an unknown prefix, which makes the later save and fight return do nothing.
  currentSceneName = sceneName;
  const MusicRow* row = FindRow(sceneName);
  if (!row) return;
  // A negative time picks the row's own: -1 for "Level" gives 6 s, while 0 is taken as given.
  const float fade = forceFadeTime >= 0.f ? forceFadeTime : row->fadeSeconds;
  *row->source = eng::AudioManager::Current().FadeMusic(ToClip(row->track), fade);
  RestorePosition(*row);
}

void MusicController::SaveCurrentTimeStampForMusic() {
  const MusicRow* row = FindRow(currentSceneName);
  if (!row || !row->position) return;
  const eng::AudioSource& source = *row->source;
  // Only a source still playing the planet's own track has the planet's position.
  const auto clip = source.clip();
  if (!source.isPlaying() || !clip || clip->kind != eng::AudioKind::Music ||
      clip->number != ToClip(row->track))
    return;
  *row->position = source.time();
}

void MusicController::StopCurrentMusic() {
  SaveCurrentTimeStampForMusic();
  eng::AudioManager::Current().StopMusic();
}

void MusicController::FadeInFightMusic() {
  // Must precede the crossfade: the position is read only while the planet's track still plays in
  // its source.
  SaveCurrentTimeStampForMusic();
  (void)eng::AudioManager::Current().CrossfadeMusic(ToClip(Music::fight_theme), kFightFadeIn, false);
}

void MusicController::FadeOutFightMusic() {
  const MusicRow* row = FindRow(currentSceneName);
  if (!row || !row->fightReturn) return;
  *row->source = eng::AudioManager::Current().CrossfadeMusic(ToClip(row->track), kFightFadeOut, false);
  RestorePosition(*row);
}

void MusicController::ResetForTests() {
  DestroyInstanceForTests();
  for (const MusicRow& row : Rows()) {
    *row.source = {};
    if (row.position) *row.position = 0.f;
  }
  // The main menu has no row, so the loop does not reach its two values.
  MAIN_MENU_MUSIC = {};
  MAIN_MENU_LAST_TIMESTAMP = 0.f;
  currentSceneName.clear();
}

}  // namespace game
