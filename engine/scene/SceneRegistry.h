#pragma once
// Scene builders by name, and the build list: every registered scene gets the next build
// index, in registration order. Filled by one explicit registration function per folder
// (RegisterGameScenes(registry)), called by app/ and by tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fwd.h"

namespace eng {

class SceneRegistry {
 public:
  using Builder = std::function<void(SceneBuilder&)>;

  // A second registration of a name replaces the builder and keeps the build index. A name
  // registered as a file scene is refused with an error: one source per scene.
  void Register(std::string name, Builder builder);
  // A scene read from a file: `check` runs when a load asks for the scene (LoadScene, Boot),
  // logs why it refuses and returns false (the load then behaves like one of an unknown
  // scene); `builder` makes the scene. A name that already has a C++ builder is refused with
  // an error (false).
  bool RegisterFile(std::string name, std::function<bool()> check, Builder builder);
  // Whether a load of `name` may go ahead (the check of a file scene; true for builders).
  [[nodiscard]] bool Check(std::string_view name) const;
  [[nodiscard]] bool IsFile(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const;
  [[nodiscard]] const Builder* Find(std::string_view name) const;
  // -1 when unknown.
  [[nodiscard]] int BuildIndexOf(std::string_view name) const;
  // "" when out of range.
  [[nodiscard]] const std::string& NameAt(int buildIndex) const;
  [[nodiscard]] int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Builder builder;
    std::function<bool()> check;  // file scenes only
  };
  [[nodiscard]] const Entry* FindEntry(std::string_view name) const;
  std::vector<Entry> entries_;
};

}  // namespace eng
