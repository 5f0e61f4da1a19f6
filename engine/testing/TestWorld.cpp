/*
 * Drives a world frame by frame for tests and plays finger input into it. Press, Release and Drag
 * queue touch events on the platform's input and run a frame after each, so the world sees them
 * one step at a time. Touch positions come from ScreenPointOf, which looks the object up through
 * FindAny.
 */
#include "engine/testing/TestWorld.h"

#include "engine/meta/Registration.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"

namespace eng::testing {

TestWorld::TestWorld() {
  meta::RegisterEngineTypes();
  world_.platform().SetPersistentDataPath(dataDir_.str());
}

TestWorld::~TestWorld() = default;

void TestWorld::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world_.Frame(dt);
}

int TestWorld::RunFor(double seconds, float dt) {
  const double end = world_.clocks().unscaledTime + seconds;
  int frames = 0;
  // The 1e-6 allows for rounding in the summed clock: if five frames of 0.02f add up to slightly
  // under 0.1, RunFor(0.1) still stops at 5 instead of running a sixth.
  while (world_.clocks().unscaledTime + 1e-6 < end) {
    world_.Frame(dt);
    ++frames;
  }
  return frames;
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
  // pred runs at most maxFrames + 1 times; with maxFrames 0 no frame runs and its single answer is
  // returned.
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    world_.Frame(dt);
  }
  return pred();
}

ObjectBuilder TestWorld::Spawn(std::string name, Vector3 position, TransformKind kind) {
  Ref<SceneObject> o = world_.CreateObject(std::move(name), kind);
  o->transform()->SetLocalPosition(position);
  return ObjectBuilder(o.get());
}

void TestWorld::RegisterScene(std::string name, std::function<void(SceneBuilder&)> builder) {
  world_.scenes().Register(std::move(name), std::move(builder));
}

void TestWorld::RegisterTemplate(std::string path, std::function<void(ObjectBuilder&)> builder) {
  world_.templates().Register(std::move(path), std::move(builder));
}

namespace {

// By name, or by "root/child" path, active objects first, then hidden ones.
SceneObject* FindAny(const World& world, std::string_view path) {
  if (Ref<SceneObject> o = world.Find(path)) return o.get();
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (SceneObject* o : world.Objects(true)) {
    const Transform* t = o->transform();
    bool match = true;
    // Compares from the last part upwards: for "Menu/Ok" the object must be named Ok and its
    // parent Menu. Running out of parents early is a mismatch.
    for (size_t i = parts.size(); i-- > 0;) {
      if (!t || t->sceneObject()->name() != parts[i]) {
        match = false;
        break;
      }
      t = t->parent();
    }
    // A path names a root first; a bare name matches anywhere.
    if (match && (parts.size() == 1 || t == nullptr)) return o;
  }
  return nullptr;
}

}  // namespace

Vector2 TestWorld::ScreenPointOf(std::string_view path) const {
  SceneObject* o = FindAny(world_, path);
  if (!o) throw ArgumentError("TestWorld: no object at '" + std::string(path) + "'.", "path");
  return eng::ScreenPointOf(*o);
}

void TestWorld::Press(std::string_view path, int fingerId) {
  // An unknown path throws while the arguments are evaluated, so no touch is begun and no frame
  // runs.
  input().BeginTouch(fingerId, ScreenPointOf(path));
  Frame();
}

void TestWorld::Release(int fingerId) {
  input().EndTouch(fingerId);
  Frame();
}

void TestWorld::Click(std::string_view path, int fingerId) {
  Press(path, fingerId);
  Release(fingerId);
}

void TestWorld::Drag(std::string_view path, Vector2 delta, int steps, int fingerId) {
  // Taken before Press, whose frame could already move the object.
  const Vector2 from = ScreenPointOf(path);
  Press(path, fingerId);
  const int n = steps < 1 ? 1 : steps;
  for (int i = 1; i <= n; ++i) {
    // Offsets count from the start point: a delta of 100 in 4 steps gives 25, 50, 75 and 100, with
    // t exactly 1 at the end.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    input().MoveTouch(fingerId, from + delta * t);
    Frame();
  }
  Release(fingerId);
}

}  // namespace eng::testing
