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

  // A second registration of a name replaces the builder and keeps the build index.
  void Register(std::string name, Builder builder);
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
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
