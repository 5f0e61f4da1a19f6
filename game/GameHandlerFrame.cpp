// The level manager's frame, its HUD controls, screen switches and heat timers.
#include "game/GameHandler.h"

namespace game {

void GameHandler::Tick() {}
void GameHandler::EnableCallMothershipButtonIfNeeded() {}
void GameHandler::ChangeButtonsState(bool state) { (void)state; }
void GameHandler::ChangeButtonsPosition() {}
void GameHandler::ChangePauseButtonState(bool state) { (void)state; }
void GameHandler::ChangeCameraBounds(bool noBounds) { (void)noBounds; }
void GameHandler::CheckLastMotherShipDistance() {}
void GameHandler::CheckWormBossEndDistance() {}
void GameHandler::CheckIfInFight() {}
void GameHandler::StartOverheat() {}
void GameHandler::CancelOverheat(bool coolDownDuze) { (void)coolDownDuze; }
void GameHandler::ChangeOverheatValue() {}
void GameHandler::CoolDownDuze() {}
void GameHandler::ShowPauseGUI() {}
void GameHandler::ShowTutorialGUI() {}
void GameHandler::ShowAlienTutorialGUI() {}
void GameHandler::ShowMotherShipConversationGUI() {}
void GameHandler::ShowSquidblobDialogGUI() {}
void GameHandler::ShowWaspQueenDialogGUI() {}
void GameHandler::IntroFlight() {}
void GameHandler::UpdateCrystalPointers() {}
void GameHandler::UpdateMissionCounters() {}

}  // namespace game
