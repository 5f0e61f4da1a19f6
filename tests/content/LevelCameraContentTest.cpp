// The level camera's shipped content: the planets' background pictures and the camera kit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Content.h"
#include "content/GameContent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/SettingBackgroundDataController.h"
#include "player/Duze.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/FoVController.h"

namespace {

// Settings() cuts this prefix off a record's path to get the setting name:
// "CameraBackgrounds/SettingBackgroundData_Level" would give "Level".
constexpr std::string_view kRecordPrefix = "CameraBackgrounds/SettingBackgroundData_";

// The level choice, the background records and the ship are kept in statics, so they are cleared
// before each test as well as around the world that each test gets for itself.
class LevelCameraContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::AppController::ResetForTests();
    game::SettingBackgroundDataController::ResetForTests();
    game::Duze::ResetForTests();
    ASSERT_TRUE(duze::InstallContent(world.world()));
    // A fixed screen size gives every test the same 16:9 view, and it is set before any camera is
    // made.
    world->platform().screen().SetSize(1920, 1080);
  }
  void TearDown() override {
    game::AppController::ResetForTests();
    game::Duze::ResetForTests();
  }

  // The setting names of every shipped background record.
  static std::vector<std::string> Settings() {
    std::vector<std::string> names;
    // The folder is read as a whole and may hold other assets than records, so the paths are
    // filtered by prefix.
    for (const auto& asset : eng::Resources::LoadAll("CameraBackgrounds")) {
      const std::string& path = asset->path();
      // Searching backwards from position 0 can match only at the start, which makes this a
      // starts-with test.
      if (path.rfind(kRecordPrefix, 0) == 0) names.push_back(path.substr(kRecordPrefix.size()));
    }
    return names;
  }

  eng::testing::TestWorld world;
};

TEST_F(LevelCameraContentTest, EveryBackgroundRecordNamesAShippedPicture) {
  const std::vector<std::string> settings = Settings();
  // Without this check an empty list would let the loop below pass without testing a single
  // record.
  ASSERT_FALSE(settings.empty());
  const std::vector<eng::Sprite> sprites = eng::Sprite::LoadAll("CameraBackgrounds");
  for (const std::string& setting : settings) {
    SCOPED_TRACE(setting);
    const auto record = game::SettingBackgroundDataController::GetSettingBackgrounds(setting);
    ASSERT_TRUE(record);
    // Matches are counted rather than stopping at the first, so a name shared by two pictures
    // fails just as a missing picture does.
    int found = 0;
    for (const eng::Sprite& sprite : sprites) {
      if (sprite.name != record->SpriteName) continue;
      ++found;
      EXPECT_GT(sprite.size.x, 0.f);
      EXPECT_GT(sprite.size.y, 0.f);
    }
    EXPECT_EQ(found, 1) << record->SpriteName;
  }
}

TEST_F(LevelCameraContentTest, TheCameraKitShowsThePlanetPictureCoveringTheView) {
  for (const std::string& setting : Settings()) {
    SCOPED_TRACE(setting);
    // The setting is chosen before the kit is made, because the kit takes its picture from it.
    game::AppController::PLANET_LEVEL_PREFIX = setting;
    eng::Ref<eng::SceneObject> kit = world->InstantiateTemplate("Kit/LevelCamera");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->tag(), "MainCamera");
    // The main camera must be this kit's own. That holds in each round only because the kit of the
    // round before is destroyed at the end of the loop.
    const eng::Ref<eng::Camera> camera = eng::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sceneObject(), kit);
    EXPECT_EQ(camera->fieldOfView, 20.f);
    EXPECT_FALSE(camera->orthographic);
    const eng::Ref<game::CameraFollow> follow = kit->GetComponent<game::CameraFollow>();
    ASSERT_TRUE(follow);
    ASSERT_TRUE(kit->GetComponent<game::FoVController>());
    ASSERT_TRUE(follow->mainBg);
    EXPECT_EQ(follow->mainBg->transform()->parent(), kit->transform());
    // The picture is compared only after the kit has run for two frames, which gives its
    // components time to set it.
    world.Frames(2);
    const auto record = game::SettingBackgroundDataController::GetSettingBackgrounds(setting);
    EXPECT_EQ(follow->mainBg->sprite.name, record->SpriteName);
    // Wider than the view at the picture's depth (93 in front of the camera).
    const float scale = follow->mainBg->transform()->localScale().y;
    // Half the view's height is the depth times the tangent of half the angle, in radians. For 20
    // degrees that is 93 * tan(10 degrees), about 16.4, so the scaled picture must be taller than
    // about 32.8.
    const float halfView = 93.f * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.f);
    EXPECT_GT(follow->mainBg->sprite.worldSize().y * scale, 2.f * halfView);
    // The kit is destroyed at once rather than later, so the next round cannot find the old camera
    // as the main one.
    eng::Object::DestroyImmediate(kit);
  }
}

TEST_F(LevelCameraContentTest, TheCameraKitFollowsTheShipAndWidensAsItSpeedsUp) {
  eng::Ref<eng::SceneObject> ship = world.Spawn("Duze", {3.f, 0.f, 0.f});
  // A kinematic body is not pulled by gravity, so the ship rests at x = 3 until the test gives it
  // a velocity.
  ship->AddComponent<eng::Rigidbody2D>(eng::Rigidbody2D::Def{.bodyType = eng::RigidbodyType2D::Kinematic});
  eng::Ref<game::Duze> duze = ship->AddComponent<game::Duze>();
  eng::Ref<eng::SceneObject> kit = world->InstantiateTemplate("Kit/LevelCamera");
  const eng::Ref<game::CameraFollow> follow = kit->GetComponent<game::CameraFollow>();
  const eng::Ref<game::FoVController> view = kit->GetComponent<game::FoVController>();
  follow->canFollowPlayer = true;
  // The camera needs time to settle: after these frames it must be within 0.001 of the ship's x
  // and of its own distance, z = -20. With the ship at rest the view stays at 20 degrees.
  world.Frames(200);
  EXPECT_NEAR(kit->transform()->position().x, 3.f, 1e-3f);
  EXPECT_NEAR(kit->transform()->position().z, -20.f, 1e-3f);
  EXPECT_EQ(view->currentFov, 20.f);

  // At a speed of 2 the wanted view is 22 degrees, 2 more than at rest. After two frames the
  // camera itself only has to be wider than 20 and past x = 3, not at its goal.
  duze->playerBody->SetVelocity({2.f, 0.f});
  world.Frames(2);
  EXPECT_EQ(view->desiredFov, 22.f);
  EXPECT_GT(kit->GetComponent<eng::Camera>()->fieldOfView, 20.f);
  EXPECT_GT(kit->transform()->position().x, 3.f);
}

TEST_F(LevelCameraContentTest, EveryShippedLevelCameraFollowsAndWidensAndTheShipIsBounded) {
  for (const std::string& level : game::ShippedLevels()) {
    SCOPED_TRACE(level);
    world->LoadScene(level);
    world.Frame();
    // The follow and view components are looked up on the main camera, so a level whose main
    // camera is some other one fails here.
    const eng::Ref<eng::Camera> camera = eng::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->GetComponent<game::CameraFollow>());
    EXPECT_TRUE(camera->GetComponent<game::FoVController>());
    const eng::Ref<game::Duze> ship = world->FindObjectOfType<game::Duze>();
    ASSERT_TRUE(ship);
    EXPECT_TRUE(ship->GetComponent<game::Boundaries>());
  }
}

}  // namespace
