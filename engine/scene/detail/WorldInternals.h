#pragma once
// What the world's own source files share (private to the scene concept).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/World.h"

namespace eng::detail {

// Every world that exists, the current one last.
std::vector<World*>& WorldStack();

// Makes a world (and its platform services) current while a frame or a boot runs.
class CurrentScope {
 public:
  CurrentScope(World* w, PlatformServices& platform) : platform_(platform) { WorldStack().push_back(w); }
  ~CurrentScope() {
    auto& stack = WorldStack();
    if (!stack.empty()) stack.pop_back();
  }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  PlatformServices::Scope platform_;
};

// Look-ups a world keeps by name.
struct WorldLookups {
  std::map<std::string, Ref<SceneObject>, std::less<>> templateCache;  // templates built so far
  std::map<std::string, DataAsset*, std::less<>> dataAssetCache;       // registered assets made so far
  std::map<std::string, int, std::less<>> asyncFramesByScene;
};

// Logs the exception being handled, with `context` (may be null) as its object.
void LogCurrentException(const Object* context);

}  // namespace eng::detail

namespace eng {

template <class F>
void World::Guard(Component* context, F&& f) {
  try {
    f();
  } catch (...) {
    detail::LogCurrentException(context);
  }
}

}  // namespace eng
