// The level manager's set-up.
#include "game/GameHandler.h"

#include <optional>

namespace game {

namespace {
std::optional<eng::Random> sharedRandom;
}  // namespace

eng::Random& GameHandler::random() {
  if (!sharedRandom) sharedRandom = eng::Random::TimeSeeded();
  return *sharedRandom;
}

float GameHandler::RandomNumber(float min, float max) {
  std::lock_guard<std::mutex> lock(syncLock);
  return random().value() * (max - min) + min;
}

void GameHandler::OnStarted() {}
void GameHandler::SetUpPathSearch() {}
void GameHandler::ScanForPath() {}
eng::Routine GameHandler::FadeOut() { co_return; }
void GameHandler::UpdateCamera(bool followBoss) { (void)followBoss; }
void GameHandler::StartOrContinueMainMusic(const std::string& sceneName) { (void)sceneName; }
void GameHandler::CreatePlanetStartedAnalytics(const std::string& planetName) { (void)planetName; }
void GameHandler::CreateLevelStartedAnalytics(const std::string& levelName) { (void)levelName; }
void GameHandler::SetUpEngineServices(int32_t levelNum) { (void)levelNum; }
void GameHandler::AutoShootLaserGun() {}
void GameHandler::FitScreen() {}
void GameHandler::ApplySoundSettings() {}
void GameHandler::SetUpByLevelType() {}
void GameHandler::CountCrystals(const std::string& levelName) { (void)levelName; }
void GameHandler::SpawnOres(const std::string& levelName) { (void)levelName; }
void GameHandler::AssignWaspNestIdentifiers(const std::string& levelName) { (void)levelName; }
void GameHandler::AssignCollectableIdentifiers(const std::string& levelName) { (void)levelName; }
void GameHandler::AttachCrystalPointers() {}
void GameHandler::CreateMissions() {}
void GameHandler::CreateGravityIndicators() {}
void GameHandler::DecideLevelType() {}

void GameHandler::ResetForTests() { sharedRandom.reset(); }

}  // namespace game
