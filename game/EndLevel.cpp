/*
 * Closes a level once the ship touches the end trigger. The overlap handler silences the ship,
 * marks the end as reached and looks up the last mothership; ShowEndScreen then plays the
 * departure and picks one of two delayed routines, results panel or galaxy map. The ship's pause
 * flag, the saved tutorial flag and the selected level decide which, and AppController's statics
 * carry the outcome into the galaxy scene.
 */
#include "game/EndLevel.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/physics/Contacts2D.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/SceneChanger.h"
#include "player/Duze.h"
#include "screens/LevelEndResultGUIController.h"
#include "world/CameraFollow.h"
#include "world/MusicController.h"

namespace game {

void EndLevel::OnStarted() { _helperFunctions.emplace(); }

void EndLevel::OnOverlapBegin(const eng::Overlap2D& other) {
  if (!other.CompareTag("DUZE")) return;
  MusicController::StopCurrentMusic();
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (ship) {
    for (const auto& flame : {ship->FlameBottomEffect, ship->FlameLeftEffect, ship->FlameRightEffect})
      if (flame) flame->SetActive(false);
    ship->isEndReached = true;
  }
  // Without a "last" mothership the sequence stops here, with the music and flames already off and
  // isEndReached set.
  lastMothership = Duze::GetMotherShipOnLevel("last");
  if (!lastMothership) return;
  ShowEndScreen();
}

void EndLevel::ShowEndScreen() {
  const eng::Ref<GameHandler> gameHandler = GameHandler::Find();
  if (gameHandler) {
    gameHandler->ChangeCameraBounds(true);
    if (gameHandler->ControllerGUI) gameHandler->ControllerGUI->SetActive(false);
  }
  eng::Animation::PlayOn(lastMothership, "mothership_leave");
  // Following ends before the push below, so the camera does not chase the jump: a ship at x = 100
  // lands at 107.5.
  if (gameHandler && gameHandler->cameraFollow) gameHandler->cameraFollow->canFollowPlayer = false;
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (ship) {
    eng::Transform* t = ship->transform();
    t->SetPosition(t->position() + eng::Vector3{kPushInside, 0.f, 0.f});
  }

  const bool tutorialComplete = DuzeDataController::GetCompleteTutorial();
  const bool onPauseScreen = ship && ship->isOnPauseScreen;
  // With the tutorial done, a ship already on a pause screen gets no panel. ShowVictoryGUI sets
  // that flag, so a later entry into the trigger does not start a second results routine.
  if (onPauseScreen || (!tutorialComplete && AppController::PLANET_SELECTED_LEVEL_ID < 1)) {
    if (tutorialComplete) return;  // the level only closes visually
    DuzeDataController::SetCompleteTutorial(true);
    StartRoutine(ShowGalaxyGUI());
    return;
  }
  StartRoutine(ShowVictoryGUI());
}

eng::Routine EndLevel::ShowVictoryGUI() {
  if (const eng::Ref<Duze>& ship = Duze::Instance()) ship->isOnPauseScreen = true;
  co_yield eng::WaitSeconds{kVictoryDelay};
  // Looked up after the wait rather than carried across it, so a handler that went away meanwhile
  // ends the routine.
  const eng::Ref<GameHandler> gameHandler = GameHandler::Find();
  if (!gameHandler) co_return;
  if (gameHandler->ControllerGUI) gameHandler->ControllerGUI->SetActive(false);
  if (gameHandler->IngameGUI) gameHandler->IngameGUI->SetActive(false);
  if (!gameHandler->LevelEndResultGUI) co_return;
  gameHandler->LevelEndResultGUI->SetActive(true);
  if (const auto results = gameHandler->LevelEndResultGUI->GetComponent<LevelEndResultGUIController>())
    results->SetupEndPanel();
}

eng::Routine EndLevel::ShowGalaxyGUI() {
  co_yield eng::WaitSeconds{kGalaxyDelay};
  if (!_helperFunctions) _helperFunctions.emplace();
  AppController::SHOW_GALAXY = true;
  // Only the first tutorial run comes here, at selected level 0: "Tutorial_0".
  const std::string level =
      AppController::PLANET_LEVEL_PREFIX + "_" + std::to_string(AppController::PLANET_SELECTED_LEVEL_ID);
  AppController::LAST_PLAYED_LEVEL = level;
  AppController::CAN_SHOW_FATHERSHIP_UPGRADE = _helperFunctions->CheckIfLevelIsMilestone(level);
  AppController::SHOW_DIALOG_NUMBER = _helperFunctions->CheckForDialog(level);
  SceneChanger::LoadScene("galaxy");
}

}  // namespace game
