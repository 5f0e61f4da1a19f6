#include "engine/testing/TestWorld.h"

#include <stdlib.h>

#include <system_error>

namespace eng::testing {

TestWorld::TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "duze-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw IOError("Could not create a temporary data folder.");
  path = made;
}

TestWorld::TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

TestWorld::TestWorld() { world_.platform().SetPersistentDataPath(dataDir_.path.string()); }

TestWorld::~TestWorld() = default;

void TestWorld::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world_.Frame(dt);
}

int TestWorld::RunFor(double seconds, float dt) {
  const double end = world_.clocks().unscaledTime + seconds;
  int frames = 0;
  while (world_.clocks().unscaledTime + 1e-6 < end) {
    world_.Frame(dt);
    ++frames;
  }
  return frames;
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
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

}  // namespace eng::testing
