/*
 * Gives a test a fresh engine world and game state that does not leak into the next test. The
 * static state is cleared both before and after a test, while the world is a member and so is new
 * for each one. SetUp then registers the core types and points the application at an asset folder
 * inside the world's own data directory. Derived fixtures must call this SetUp before they set any
 * game static, or their values are wiped.
 */
#pragma once
// A test world for the game's data, texts and saved progress: every static of the tables, texts,
// the saved progress, the store and the cloud plug-in reset, the data path inside the world's
// temporary folder, resources registered by the test.
#include <filesystem>
#include <string_view>

#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/ConstantsDataController.h"
#include "game/DuzeDataController.h"
#include "game/ExchangeableMineralDataController.h"
#include "game/FadeController.h"
#include "game/FathershipProgressDataController.h"
#include "game/GameControl.h"
#include "game/GameCoreTypes.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "game/LevelSettingsDataController.h"
#include "game/Logo.h"
#include "game/RTInvoker.h"
#include "game/SceneChanger.h"
#include "game/SettingBackgroundDataController.h"
#include "game/Settings.h"
#include "game/SpecialOfferDataController.h"
#include "game/VariableDataController.h"
#include "icloud/Cloud.h"
#include "player/Duze.h"
#include "screens/AdMediationService.h"
#include "screens/LoadingMaskGUI.h"
#include "storagemanager/StorageManager.h"
#include "world/MusicController.h"

namespace game::testing {

// Statics outlive a test when several run in one process. A class that gains static state used by
// these tests needs its reset added here, or results start to depend on test order.
inline void ResetGameStatics() {
  VariableDataController::ResetForTests();
  ConstantsDataController::ResetForTests();
  FathershipProgressDataController::ResetForTests();
  SpecialOfferDataController::ResetForTests();
  LevelSettingsDataController::ResetForTests();
  ExchangeableMineralDataController::ResetForTests();
  SettingBackgroundDataController::ResetForTests();
  LanguageController::ResetForTests();
  DuzeDataController::ResetForTests();
  vexa::StorageManager::ResetForTests();
  vexa::Cloud::ResetPlugin();
  AppController::ResetForTests();
  FadeController::ResetForTests();
  SceneChanger::ResetForTests();
  Logo::ResetForTests();
  GameControl::ResetForTests();
  Settings::ResetForTests();
  RTInvoker::ResetForTests();
  MusicController::ResetForTests();
  AdMediationService::ResetForTests();
  LoadingMaskGUI::ResetForTests();
  Duze::ResetForTests();
  GameHandler::ResetForTests();
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    RegisterGameCoreTypes();
    dataPath = world.dataDir() / "Assets";
    // The call creates the missing parent folders as well and succeeds if they exist already.
    std::filesystem::create_directories(dataPath / "Resources" / "Settings");  // as in a project
    world->platform().application().SetDataPath(dataPath.string());
  }
  // The world is still alive at this point, since members are destroyed only after TearDown has
  // returned.
  void TearDown() override { ResetGameStatics(); }
  // Serves text from memory under a resource path, so a test can supply a settings table without
  // writing a file.
  void Resource(std::string_view path, std::string_view text) {
    world->platform().resources().Register(path, text);
  }

  eng::testing::TestWorld world;
  std::filesystem::path dataPath;
};

}  // namespace game::testing
