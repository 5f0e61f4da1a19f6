#pragma once
// A level-camera test world: a 1920 x 1080 screen, the statics the cameras read reset before
// and after each test, and helpers for the main camera and the background picture.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/AppController.h"
#include "game/SettingBackgroundDataController.h"
#include "loadinghandler/GameManager.h"
#include "player/Duze.h"
#include "world/MainCamera.h"

namespace game::testing {

class CameraFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetCameraStatics();
    world->platform().screen().SetSize(1920, 1080);
  }
  void TearDown() override {
    ResetCameraStatics();
    WorldFixture::TearDown();
  }

  static void ResetCameraStatics() {
    AppController::ResetForTests();
    SettingBackgroundDataController::ResetForTests();
    vexa::GameManager::ResetForTests();
    MainCamera::ResetForTests();
    Duze::ResetForTests();
  }

  // A camera tagged "MainCamera" at `position` (perspective, field of view 20).
  eng::Ref<eng::Camera> SpawnMainCamera(eng::Vector3 position = {0.f, 0.f, -20.f}) {
    eng::Ref<eng::Camera> camera = world.Spawn("MainCamera", position).Tag("MainCamera").Add<eng::Camera>();
    camera->fieldOfView = 20.f;
    return camera;
  }

  static void ExpectNear(eng::Vector3 actual, eng::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
};

}  // namespace game::testing
