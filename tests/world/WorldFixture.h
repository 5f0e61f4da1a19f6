#pragma once
// A test world for the level world's statics: the music and vibration state reset before and
// after each test. The world's resources are the shipped ones (the audio catalogue included).
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "world/MusicController.h"
#include "world/Vibration.h"
#include "world/VibrationManager.h"

namespace game::testing {

inline void ResetWorldStatics() {
  MusicController::ResetForTests();
  VibrationManager::ResetForTests();
  VibrationEngine::Vibration::ResetForTests();
}

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorldStatics(); }
  void TearDown() override { ResetWorldStatics(); }
  // `seconds` of unscaled time in frames of 0.25 s (exact in binary).
  void Run(float seconds) { world.Frames(static_cast<int>(seconds * 4.f), 0.25f); }

  eng::testing::TestWorld world;
};

}  // namespace game::testing
