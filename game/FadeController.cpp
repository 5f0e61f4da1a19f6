/*
 * Fades a shared full-screen image and then loads a scene or starts the chosen level. Both entry
 * routines yield Fade first, so what follows runs once the picture has finished. Image and
 * duration are statics read during the fade, so overlapping fades would work on the same picture.
 * ContinueStartLevel turns the planet choice held in AppController into a scene name.
 */
#include "game/FadeController.h"

#include <algorithm>

#include "core/Extensions/ColorExtension.h"
#include "engine/audio/AudioManager.h"
#include "engine/scene/Time.h"
#include "engine/text/CaseMap.h"
#include "game/AbilityTypes.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/SceneChanger.h"
#include "screens/MainMenuController.h"
#include "world/MusicController.h"

namespace game {

eng::Routine FadeController::Fade(FadeDirection fadeDirection, bool isFromGalaxy) {
  const bool in = fadeDirection == FadeDirection::In;
  float alpha = in ? 0.f : 1.f;
  if (in) fadeOutUIImage->SetEnabled(true);
  const float savedVolume = isFromGalaxy ? DuzeDataController::GetMusicVolume() : 0.f;
  while (in ? alpha <= 1.f : alpha >= 0.f) {
    // The volume moves just while 1 - alpha is within the saved volume. With 0.6 saved, fading in
    // leaves the music alone until alpha reaches 0.4, then lowers it; fading out raises it from 0
    // to 0.6 and holds it there.
    if (isFromGalaxy && 1.f - alpha <= savedVolume) eng::AudioManager::Current().SetMusicVolume(1.f - alpha);
    SetColorImage(alpha, fadeDirection);
    co_yield nullptr;
  }
  // The steps stop short of the ends by up to one step: the music lands on them exactly.
  if (isFromGalaxy) eng::AudioManager::Current().SetMusicVolume(in ? 0.f : savedVolume);
  if (!in) fadeOutUIImage->SetEnabled(false);
}

eng::Routine FadeController::FadeAndLoadScene(FadeDirection fadeDirection, std::string name) {
  const std::string lower = eng::text::ToLowerInvariant(name);
  co_yield Fade(fadeDirection, lower == "galaxy");
  if (lower == "endgame_1") {
    DuzeDataController::GiveAbility(AbilityTypes::SpiderDroneGun);
    AppController::START_ENDGAME = false;
  }
  // The lower-case copy serves the comparisons; the load gets the name as the caller spelled it.
  SceneChanger::LoadScene(name);
}

eng::Routine FadeController::FadeAndStartLevel(FadeDirection fadeDirection, bool isFromGalaxy) {
  co_yield Fade(fadeDirection, isFromGalaxy);
  ContinueStartLevel(isFromGalaxy);
}

void FadeController::SetColorImage(float& alpha, FadeDirection fadeDirection) {
  fadeOutUIImage->SetColor(vexa::ColorExtension::SetAlpha(fadeOutUIImage->color(), alpha));
  // With fadeSpeed 2 and a 0.02 s frame, alpha moves by 0.01. It is a reference, so this step is
  // what ends Fade's loop.
  const float step = eng::Time::deltaTime() / fadeSpeed;
  alpha = fadeDirection == FadeDirection::In ? alpha + step : alpha - step;
}

void FadeController::ContinueStartLevel(bool isFromGalaxy) {
  // The menu music resumes where it stopped; with no menu music there is no place to keep.
  if (isFromGalaxy && MusicController::MAIN_MENU_MUSIC.clip())
    MusicController::MAIN_MENU_LAST_TIMESTAMP = MusicController::MAIN_MENU_MUSIC.time();
  DuzeDataController::SetCompleteTutorial(true);
  DuzeDataController::GiveAbility(AbilityTypes::MineralSensors);
  AppController::START_ENDGAME = false;
  AppController::SHOW_TUTORIAL_HOME = false;
  AppController::SHOW_TUTORIAL_GALAXY = false;
  AppController::SHOW_TUTORIAL_START = false;
  AppController::SHOW_TUTORIAL_UPGRADE = false;
  if (isFromGalaxy) {
    const eng::Ref<MainMenuController>& menu = MainMenuController::Instance();
    menu->IsTutorial = false;
    menu->HideHomeButton = false;
    menu->HideSatelliteButton = false;
  }
  // The selected number counts from 1: start 5 and selection 3 give 7, while selections 0 and 1
  // both give 5.
  AppController::PLAY_LEVEL =
      AppController::PLANET_START_LEVEL_ID + std::max(AppController::PLANET_SELECTED_LEVEL_ID - 1, 0);
  const std::string scene =
      AppController::PLANET_LEVEL_PREFIX + "_" + std::to_string(AppController::PLAY_LEVEL);
  // Levels up to 4 under the prefix "Level" start without this grant; other prefixes get it at any
  // number.
  if (AppController::PLANET_LEVEL_PREFIX != "Level" || AppController::PLAY_LEVEL > 4)
    DuzeDataController::GiveAbility(AbilityTypes::LaserGun);
  SceneChanger::LoadScene(scene);
}

}  // namespace game
