#pragma once
// What the world keeps of one loaded scene (private to the scene concept).
#include <string>
#include <vector>

namespace eng {

class SceneObject;

namespace detail {
struct SceneData {
  enum class Kind { Normal, Persistent, Templates };
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  Kind kind = Kind::Normal;
  bool live = false;    // objects may be active
  bool loaded = false;  // built and activated
  bool unloading = false;
  std::vector<SceneObject*> roots;
};
}  // namespace detail

}  // namespace eng
