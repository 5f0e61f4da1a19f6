#pragma once
// eng::testing::TestWorld: a fresh world per test, with its own temporary data folder and a
// capture of the log. Frames default to 0.02 s, one physics step each.
//
//   eng::testing::TestWorld world;
//   auto door = world.Spawn("Door", {1.f, 0.f}).Add<Door>();
//   world.Frames(3);
//   EXPECT_TRUE(world.log().Contains("opened"));
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/World.h"

namespace eng::testing {

class TestWorld {
 public:
  static constexpr float kFrameDelta = 0.02f;

  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  [[nodiscard]] World& world() { return world_; }
  World* operator->() { return &world_; }

  void Frame(float dt = kFrameDelta) { world_.Frame(dt); }
  void Frames(int n, float dt = kFrameDelta);
  // Frames of dt until at least `seconds` of unscaled time have passed; returns the count.
  int RunFor(double seconds, float dt = kFrameDelta);
  // Frames until pred() holds (checked before each frame and after the last); false when
  // maxFrames passed without it.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, float dt = kFrameDelta);

  // A new root object in the active scene, live at once, with a transform of `kind`
  // (e.g. TransformKind::Of<RectTransform>(), or chain .Rect()).
  ObjectBuilder Spawn(std::string name, Vector3 position = {}, TransformKind kind = {});
  void RegisterScene(std::string name, std::function<void(SceneBuilder&)> builder);
  void RegisterTemplate(std::string path, std::function<void(ObjectBuilder&)> builder);

  // Scripted input: events queued here become visible at the next frame.
  [[nodiscard]] InputState& input() { return world_.platform().input(); }

  // A finger on the UI, through the event system's input module and the raycasters, one
  // frame per step. The finger goes down at the centre of the rectangle of the object at
  // `path` (a name or "root/child" path; hidden objects too) as the screen shows it: whatever
  // lies on top there gets the touch, so a hidden, covered or non-interactable widget gets
  // nothing. Widgets are hit from the frame after they were shown (draw depths are assigned
  // at the end of a frame). An unknown path raises an ArgumentError.
  void Press(std::string_view path, int fingerId = 0);
  // Lifts the finger (one frame).
  void Release(int fingerId = 0);
  // Press, then release (two frames).
  void Click(std::string_view path, int fingerId = 0);
  // Press, `steps` frames moving by `delta` pixels in even parts, release.
  void Drag(std::string_view path, Vector2 delta, int steps = 4, int fingerId = 0);
  // Where the centre of the object's rectangle (or its position) lies on the screen.
  [[nodiscard]] Vector2 ScreenPointOf(std::string_view path) const;
  [[nodiscard]] LogCapture& log() { return log_; }
  [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_.path; }

 private:
  // Removed after the world is gone (the world writes its preferences on the way out).
  struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
  };

  TempFolder dataDir_;
  LogCapture log_;
  World world_;
};

}  // namespace eng::testing
