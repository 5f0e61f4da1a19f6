/*
 * Both buttons play the click sound before starting a load, restart through SceneChanger and
 * continue through GameManager.
 */
#include "screens/VictoryGUIController.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "game/AppController.h"
#include "game/SceneChanger.h"
#include "loadinghandler/GameManager.h"
#include "world/Sounds.h"

namespace game {

void VictoryGUIController::OnRestartButton() {
  (void)eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit));
  // The scene name is built from the level number: level 7 gives the prefix followed by "_7".
  SceneChanger::LoadScene(AppController::PLANET_LEVEL_PREFIX + "_" +
                          std::to_string(AppController::PLAY_LEVEL));
}

void VictoryGUIController::OnContinueButton() {
  (void)eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit));
  vexa::GameManager::LoadLevel("galaxy");
}

}  // namespace game
