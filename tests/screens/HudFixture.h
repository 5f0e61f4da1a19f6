#pragma once
// A level as the HUD sees it: the shipped content, a level manager named "GameHandler" whose
// own steps are held (the HUD only reads it), a ship, and the HUD kit placed after them.
#include <gtest/gtest.h>

#include <string>

#include "app/Content.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "screens/IngameGUIController.h"
#include "screens/IngameShopButtonController.h"
#include "screens/ProgressController.h"
#include "screens/UpgradeGUI.h"
#include "tests/game/GameFixture.h"
#include "uitools/HerpElement.h"
#include "world/MothershipController.h"
#include "world/Sounds.h"
#include "world/VibrationManager.h"

namespace game::testing {

class HudTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Duze::ResetForTests();
    VibrationManager::ResetForTests();
    ASSERT_TRUE(duze::InstallContent(world.world()));
    DuzeDataController::SetCompleteTutorial(true);
    DuzeDataController::SetCompleteShopTutorial(true);
  }
  void TearDown() override {
    // A step that throws is logged and the frame goes on: none of the HUD's may.
    EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u)
        << ::testing::PrintToString(world.log().AllTexts());
    Duze::ResetForTests();
    VibrationManager::ResetForTests();
    eng::Time::SetTimeScale(1.f);
    GameFixture::TearDown();
  }

  // The level manager with its motherships at the given x (none when the value is NaN).
  GameHandler& LevelManager(GameHandler::LevelType type = GameHandler::LevelType::Regular,
                            float firstX = -10.f, float lastX = 90.f);
  // The ship at x; its own steps are held, so only the tests move and change it.
  Duze& Ship(float x = -10.f);
  // The HUD kit, placed after the level manager and the ship.
  IngameGUIController& Hud();

  // Live looping voices of the sound.
  [[nodiscard]] int LiveLoops(Sounds sound);
  void SetMineralNearby(bool nearby);
  // Presses the button on the HUD's child `name`, as a click does.
  void PressButton(const char* name);
  eng::AudioManager& audio() { return eng::AudioManager::Of(world.world()); }

  eng::Ref<GameHandler> gameHandler;
  eng::Ref<Duze> ship;
  eng::Ref<eng::SceneObject> hudObject;
};

}  // namespace game::testing
