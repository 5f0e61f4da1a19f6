#pragma once
// eng::Scene: a value handle to a scene of a world. It stays comparable and keeps its name
// and build index after the scene is unloaded; IsValid() and isLoaded() then turn false.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

class Scene {
 public:
  Scene() = default;

  // The scene still exists in its world (loaded, or being loaded or unloaded).
  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int buildIndex() const { return buildIndex_; }
  [[nodiscard]] int handle() const { return handle_; }
  // Built, its objects activated; false before and while unloading, and once quit has been
  // delivered (isUnloading() then reads true).
  [[nodiscard]] bool isLoaded() const;
  [[nodiscard]] bool isUnloading() const;
  [[nodiscard]] int rootCount() const;
  // Root objects in sibling order.
  [[nodiscard]] std::vector<Ref<SceneObject>> GetRootObjects() const;

  friend bool operator==(const Scene& a, const Scene& b) {
    return a.world_ == b.world_ && a.handle_ == b.handle_;
  }

 private:
  friend class World;
  Scene(World* world, int handle, std::string name, int buildIndex)
      : world_(world), handle_(handle), name_(std::move(name)), buildIndex_(buildIndex) {}

  World* world_ = nullptr;
  int handle_ = 0;
  std::string name_;
  int buildIndex_ = -1;
};

}  // namespace eng
