// The level camera's follow step, its background picture and its shake.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "engine/math/Random.h"
#include "engine/scene/Object.h"
#include "player/Duze.h"
#include "world/CameraFollow.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Runs other components' routines (a worm starting the shake).
class ShakeHost final : public eng::Behaviour {};

// Drives CameraFollow on a tagged main camera and checks where the camera and its picture end up.
// Some tests call UpdateCameraPosition, LoadBackgroundForSetting or ResizeSpriteToScreen directly,
// while others run world frames so that the start and the physics step do the work. The shake is a
// routine that CameraShake returns and a separate ShakeHost runs, so either object can be
// destroyed without the other. Random draws come from the shared generator, which the shake tests
// script when they need exact offsets. Loops that build a camera per case destroy it at once,
// which leaves one tagged main camera at a time.
class CameraFollowTest : public CameraFixture {
 protected:
  // A follow component on the main camera with nothing to follow.
  eng::Ref<CameraFollow> SpawnFollow(Vector3 position = {0.f, 0.f, -20.f}) {
    // The fixture tags this object "MainCamera" and gives it the lens first; the follow component
    // then joins the same object, so moving the follow's transform moves the camera.
    eng::Ref<eng::Camera> camera = SpawnMainCamera(position);
    return camera->sceneObject()->AddComponent<CameraFollow>();
  }

  // A background picture child of the camera at local z 93, measured 19.2 x 10.8 at scale 1.
  eng::Ref<eng::SpriteRenderer> AddBackground(CameraFollow& follow) {
    eng::Ref<eng::SceneObject> child = world->CreateObject("mainBg");
    // Passing false keeps the local values rather than the world pose, so the picture rides along
    // with the camera and the local z of 93 set next is its depth in camera space.
    child->transform()->SetParent(follow.transform(), false);
    child->transform()->SetLocalPosition({0.f, 0.f, 93.f});
    eng::Ref<eng::SpriteRenderer> renderer = child->AddComponent<eng::SpriteRenderer>();
    // 1920 x 1080 pixels come to 19.2 x 10.8 units, that is 100 pixels to the unit. The tests that
    // load a background expect this sprite to be replaced, so a load that did nothing would show.
    renderer->sprite = eng::Sprite("CameraBackgrounds/Test", {1920.f, 1080.f});
    follow.mainBg = renderer;
    return renderer;
  }
};

// The cases fix the order of the three steps and the limits: x from -1 to 11114, y from -6 to 2, z
// free. In the second case 11110 + 10 = 11120 is cut to 11114; clamping before adding the offset
// would let 11120 through. In the fourth, y is -30 + 1 = -29, raised to -6, while z runs on to
// -500 - 20 = -520.
TEST_F(CameraFollowTest, UpdateCameraPositionAddsTheOffsetThenClampsThenInterpolates) {
  struct Case {
    const char* what;
    Vector3 start;
    Vector3 followed;
    Vector3 offset;
    // Share of the remaining way covered per step, held to 0..1: 0.125 moves from 0 towards 8 by
    // 1, 7 acts as 1 and -3 acts as 0.
    float smoothSpeed;
    Vector3 expected;
  };
  const Case cases[] = {
      {"12.5 % of the way per step by default",
       {0.f, 0.f, -20.f},
       {8.f, 0.f, 0.f},
       {0.f, 0.f, -20.f},
       0.125f,
       {1.f, 0.f, -20.f}},
      {"the offset is added before the clamp",
       {11000.f, 0.f, -20.f},
       {11110.f, 0.f, 0.f},
       {10.f, 0.f, -20.f},
       1.f,
       {11114.f, 0.f, -20.f}},
      {"below minX and above maxY",
       {0.f, 0.f, -20.f},
       {-5.f, 9.f, 0.f},
       {0.f, 0.f, -20.f},
       1.f,
       {-1.f, 2.f, -20.f}},
      {"below minY; z is never clamped",
       {0.f, 0.f, 0.f},
       {3.f, -30.f, -500.f},
       {0.f, 1.f, -20.f},
       1.f,
       {3.f, -6.f, -520.f}},
      {"a smoothSpeed above 1 jumps",
       {0.f, 0.f, -20.f},
       {6.f, 1.f, 0.f},
       {0.f, 0.f, -20.f},
       7.f,
       {6.f, 1.f, -20.f}},
      {"a smoothSpeed below 0 stays",
       {2.f, 1.f, -20.f},
       {6.f, -1.f, 0.f},
       {0.f, 0.f, -20.f},
       -3.f,
       {2.f, 1.f, -20.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Ref<CameraFollow> follow = SpawnFollow(c.start);
    follow->offset = c.offset;
    follow->smoothSpeed = c.smoothSpeed;
    follow->UpdateCameraPosition(c.followed);
    // An exact comparison works here because the expected values and the fractions used, 0.125, 0
    // and 1, have exact float forms.
    EXPECT_TRUE(follow->transform()->position().ExactlyEquals(c.expected))
        << ::testing::PrintToString(follow->transform()->position());
    // Immediate destruction, not the deferred kind, because no frame runs between cases and the
    // next one spawns its own main camera.
    eng::Object::DestroyImmediate(follow->sceneObject());
  }
}

// A frame carries one physics step of 0.02 s. Each step covers an eighth of what is left, so the
// camera slows as it nears: 8 x 0.125 = 1, then 1 + (8 - 1) x 0.125 = 1.875.
TEST_F(CameraFollowTest, EachPhysicsStepFollowsTheTargetWhileFollowingIsOn) {
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<eng::SceneObject> target = world.Spawn("Target", {8.f, 0.f, 0.f});
  follow->CameraTarget = target->transform();
  follow->canFollowPlayer = true;
  world.Frame();
  ExpectNear(follow->transform()->position(), {1.f, 0.f, -20.f});
  world.Frame();
  ExpectNear(follow->transform()->position(), {1.875f, 0.f, -20.f});

  // Switched off, with no fixed point: the camera holds.
  follow->canFollowPlayer = false;
  // Several frames, so that a follow step still running would show: the next one alone would carry
  // x from 1.875 to about 2.64.
  world.Frames(3);
  ExpectNear(follow->transform()->position(), {1.875f, 0.f, -20.f});
}

// One frame is enough for both the start and the first follow step. The start finds the ship,
// loads the picture named by the prefix and scales it; the step then covers an eighth of the way
// to (4, 1), which gives (0.5, 0.125).
TEST_F(CameraFollowTest, TheStartFollowsTheShipAndFitsThePlanetPicture) {
  // Set before the first frame, because the start reads the prefix to choose the picture.
  AppController::PLANET_LEVEL_PREFIX = "Ruin";
  eng::Ref<Duze> ship = world.Spawn("Duze", {4.f, 1.f, 0.f}).Add<Duze>();
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
  follow->canFollowPlayer = true;
  world.Frame();
  EXPECT_EQ(follow->CameraTarget, ship->GetTransform());
  EXPECT_EQ(picture->sprite.name, "Ruin_background");
  EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 4.3055556f);  // the shipped 1920 x 1080 picture
  ExpectNear(follow->transform()->position(), {0.5f, 0.125f, -20.f});
}

// With canFollowPlayer off, CameraTargetPosition takes the target's place, and its x doubles as
// the switch: zero or less means no point is set. The camera starts at x 3, so holding still and
// arriving at 5 cannot be confused.
TEST_F(CameraFollowTest, WithoutFollowingAFixedPointIsApproachedOnlyWhenItsXIsAboveZero) {
  struct Case {
    const char* what;
    Vector3 point;
    bool followWithoutTarget;
    Vector3 expected;
  };
  const Case cases[] = {
      {"a point at x 5", {5.f, 0.f, -20.f}, false, {5.f, 0.f, -20.f}},
      {"a point at x 0 is never approached", {0.f, 1.f, -20.f}, false, {3.f, 0.f, -20.f}},
      {"a negative x neither", {-4.f, 1.f, -20.f}, false, {3.f, 0.f, -20.f}},
      {"following with no target takes the point", {5.f, 0.f, -20.f}, true, {5.f, 0.f, -20.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Ref<CameraFollow> follow = SpawnFollow({3.f, 0.f, -20.f});
    // No offset and a speed of 1 make a single step land exactly on the point, so the expected
    // position is the point itself or the untouched start.
    follow->offset = Vector3::zero;
    follow->smoothSpeed = 1.f;
    follow->CameraTargetPosition = c.point;
    follow->canFollowPlayer = c.followWithoutTarget;
    world.Frames(2);
    ExpectNear(follow->transform()->position(), c.expected);
    eng::Object::DestroyImmediate(follow->sceneObject());
  }
}

// The prefix "Moon" completes the record's key, SettingBackgroundData_Moon. The record's
// SpriteName, looked up under CameraBackgrounds/, gives the sprite, and its three offsets become
// the picture's local position, replacing the (0, 0, 93) set by the helper. FileName has no part
// in the expected path.
TEST_F(CameraFollowTest, TheBackgroundRecordPicksItsSpriteAndPlacesThePicture) {
  world->platform().resources().Register(
      "CameraBackgrounds/SettingBackgroundData_Moon",
      R"({"SettingName": "Moon", "FileName": "Backgrounds/Moon", "SpriteName": "Moon_bg",)"
      R"( "OffsetX": 1, "OffsetY": 2, "OffsetZ": 50})");
  eng::Sprite::Register(world.world(), eng::Sprite("CameraBackgrounds/Moon_bg", {640.f, 480.f}));
  AppController::PLANET_LEVEL_PREFIX = "Moon";
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
  follow->LoadBackgroundForSetting();
  EXPECT_EQ(picture->sprite.path, "CameraBackgrounds/Moon_bg");
  EXPECT_TRUE(picture->transform()->localPosition().ExactlyEquals({1.f, 2.f, 50.f}));
}

// Nothing is registered here, so the record and picture come from the project's own resources. A
// width above zero matters because ResizeSpriteToScreen needs a measurable sprite.
TEST_F(CameraFollowTest, TheShippedRecordOfAPlanetNamesItsShippedPicture) {
  AppController::PLANET_LEVEL_PREFIX = "Desert";
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
  follow->LoadBackgroundForSetting();
  EXPECT_EQ(picture->sprite.name, "Desert_background");
  EXPECT_GT(picture->sprite.size.x, 0.f);
  EXPECT_TRUE(picture->transform()->localPosition().ExactlyEquals({0.f, 0.f, 93.f}));
}

TEST_F(CameraFollowTest, WithoutARecordTheFolderFirstSpriteIsShownWherever) {
  // The name is chosen to sort ahead of the other pictures in the folder, which makes it the one
  // the fallback picks.
  eng::Sprite::Register(world.world(), eng::Sprite("CameraBackgrounds/Aaa_first", {100.f, 100.f}));
  AppController::PLANET_LEVEL_PREFIX = "Nowhere";
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
  // A depth other than the helper's 93, so the last position check tells a picture left alone from
  // one put back at 93.
  picture->transform()->SetLocalPosition({0.f, 0.f, 40.f});
  follow->LoadBackgroundForSetting();
  EXPECT_EQ(picture->sprite.path, "CameraBackgrounds/Aaa_first");
  EXPECT_TRUE(picture->transform()->localPosition().ExactlyEquals({0.f, 0.f, 40.f}));

  // A camera without a picture loads nothing and fails nothing.
  follow->mainBg = nullptr;
  follow->LoadBackgroundForSetting();
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
}

// The picture must fill both directions, so the larger of the two ratios wins. The expected
// numbers rest on a view 10 units high: at 1920 x 1080, 10 / 10.8 = 0.9259, times 93 / 20 = 4.65,
// gives 4.3056. At 2400 x 1080 the view is 22.22 wide, 22.22 / 19.2 = 1.1574, and the scale rises
// to 5.3819.
TEST_F(CameraFollowTest, ThePictureCoversTheViewAtItsDepth) {
  struct Case {
    int screenWidth;
    int screenHeight;
    float extModifier;
    float expected;  // |93 / -20| x max(view width / 19.2, view height / 10.8) x modifier
  };
  const Case cases[] = {
      {1920, 1080, 1.f, 4.3055556f},          // 16:9: both ratios 0.9259
      {1080, 1080, 1.f, 4.3055556f},          // square: the height decides
      {2400, 1080, 1.f, 5.3819447f},          // wide: the width decides (22.22 / 19.2)
      {1920, 1080, 24.f / 18.f, 5.7407408f},  // the field-of-view controller's modifier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    // The screen is sized before the camera is spawned and the picture measured, since the view's
    // width follows from the screen's shape.
    world->platform().screen().SetSize(c.screenWidth, c.screenHeight);
    eng::Ref<CameraFollow> follow = SpawnFollow();
    eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
    follow->ResizeSpriteToScreen(c.extModifier);
    const Vector3 scale = picture->transform()->localScale();
    EXPECT_FLOAT_EQ(scale.x, c.expected);
    // One factor on all three axes keeps the picture's proportions, even where it then overhangs
    // the view on one side.
    EXPECT_TRUE(scale.ExactlyEquals({scale.x, scale.x, scale.x}));
    eng::Object::DestroyImmediate(follow->sceneObject());
  }
}

// Each case takes away one number the scale is worked out from: the sprite, its size, the camera
// depth that 93 is divided by, or the screen height. The result must then be a plain 1, not an
// infinite or undefined scale.
TEST_F(CameraFollowTest, APictureThatCannotBeMeasuredStaysAtScaleOne) {
  struct Case {
    const char* what;
    eng::Sprite sprite;
    float cameraZ;
    int screenHeight;
  };
  const Case cases[] = {
      {"no sprite", eng::Sprite(), -20.f, 1080},
      {"a zero-size sprite", eng::Sprite("CameraBackgrounds/Empty"), -20.f, 1080},
      {"a camera at local z 0", eng::Sprite("CameraBackgrounds/Test", {1920.f, 1080.f}), 0.f, 1080},
      {"a zero screen height", eng::Sprite("CameraBackgrounds/Test", {1920.f, 1080.f}), -20.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->platform().screen().SetSize(1920, c.screenHeight);
    eng::Ref<CameraFollow> follow = SpawnFollow({0.f, 0.f, c.cameraZ});
    eng::Ref<eng::SpriteRenderer> picture = AddBackground(*follow);
    picture->sprite = c.sprite;
    // Starting from 7 shows that the scale is actively reset to 1 and not just left as it was.
    picture->transform()->SetLocalScale({7.f, 7.f, 7.f});
    follow->ResizeSpriteToScreen(1.f);
    EXPECT_TRUE(picture->transform()->localScale().ExactlyEquals(Vector3::one));
    eng::Object::DestroyImmediate(follow->sceneObject());
  }
}

// StartRoutine runs the routine up to its first wait before returning, so no frame is needed. With
// no time to shake, it finishes in that call, and both scripted draws are still queued afterwards,
// which shows that none was taken.
TEST_F(CameraFollowTest, AShakeOfDurationZeroPutsThePositionBackAtOnce) {
  eng::Ref<CameraFollow> follow = SpawnFollow({1.f, 2.f, -20.f});
  eng::Ref<ShakeHost> host = world.Spawn("Worm").Add<ShakeHost>();
  world.Frame();
  eng::Random::Shared().Script({0.5, 0.5});
  host->StartRoutine(follow->CameraShake(0.f, 1.f));
  EXPECT_TRUE(follow->transform()->localPosition().ExactlyEquals({1.f, 2.f, -20.f}));
  EXPECT_EQ(eng::Random::Shared().scriptedCount(), 2u);
}

// Each draw lies in -0.5..0.5 and is multiplied by the magnitude, x first and then y: -0.5 x 0.4 =
// -0.2 gives 0.8 and 0.5 x 0.4 = 0.2 gives 2.2. The offsets are measured from the position at the
// start of the shake, so they do not add up from frame to frame.
TEST_F(CameraFollowTest, AShakeStaysWithinHalfTheMagnitudeThenPutsThePositionBack) {
  eng::Ref<CameraFollow> follow = SpawnFollow({1.f, 2.f, -20.f});
  eng::Ref<ShakeHost> host = world.Spawn("Worm").Add<ShakeHost>();
  world.Frame();
  // The extremes of the draws give the extremes of the offsets.
  eng::Random::Shared().Script({-0.5, 0.5});
  host->StartRoutine(follow->CameraShake(0.2f, 0.4f));
  ExpectNear(follow->transform()->localPosition(), {0.8f, 2.2f, -20.f});

  bool moved = false;
  // Eight frames of 0.02 s make 0.16 s, still inside the 0.2 s shake; the three frames after the
  // loop carry it past the end, where the starting position must return exactly.
  for (int frame = 0; frame < 8; ++frame) {
    world.Frame();
    const Vector3 p = follow->transform()->localPosition();
    EXPECT_LE(std::abs(p.x - 1.f), 0.2f + 1e-6f);
    EXPECT_LE(std::abs(p.y - 2.f), 0.2f + 1e-6f);
    EXPECT_EQ(p.z, -20.f);
    moved = moved || !p.ExactlyEquals({1.f, 2.f, -20.f});
  }
  // Without this, a camera that never shook would satisfy the bounds in the loop.
  EXPECT_TRUE(moved);
  world.Frames(3);
  EXPECT_TRUE(follow->transform()->localPosition().ExactlyEquals({1.f, 2.f, -20.f}));
}

// The routine belongs to the host, so it stops with the host and its last step, the return to the
// start position, does not run. The camera is expected to stay where the last offset left it.
TEST_F(CameraFollowTest, AShakeEndsEarlyWhenItsHostGoes) {
  eng::Ref<CameraFollow> follow = SpawnFollow({1.f, 2.f, -20.f});
  eng::Ref<ShakeHost> host = world.Spawn("Worm").Add<ShakeHost>();
  world.Frame();
  // 5000 seconds rule out the shake running out by itself within the test.
  host->StartRoutine(follow->CameraShake(5000.f, 0.2f));
  world.Frames(2);
  eng::Object::Destroy(host->sceneObject());
  // The position is read after this frame because Destroy takes effect during it; a value read
  // earlier could still change.
  world.Frame();
  const Vector3 left = follow->transform()->localPosition();
  world.Frames(5);
  EXPECT_TRUE(follow->transform()->localPosition().ExactlyEquals(left));
}

// The opposite case: the host lives on and keeps resuming a routine whose camera is gone. The
// routine has to notice this before touching the transform, or an exception would be logged.
TEST_F(CameraFollowTest, AShakeWhoseCameraGoesEndsQuietly) {
  eng::Ref<CameraFollow> follow = SpawnFollow();
  eng::Ref<ShakeHost> host = world.Spawn("Worm").Add<ShakeHost>();
  world.Frame();
  host->StartRoutine(follow->CameraShake(5000.f, 0.2f));
  world.Frame();
  eng::Object::Destroy(follow->sceneObject());
  world.Frames(3);
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
}

}  // namespace
}  // namespace game::testing
