#pragma once
// Templates by resource path ("GUI/Pointer"): a builder fills the template's root object
// (named after the last path segment). World::LoadTemplate builds a template once per world;
// Instantiate copies it. Filled by explicit registration functions, like scenes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fwd.h"

namespace eng {

class TemplateRegistry {
 public:
  using Builder = std::function<void(ObjectBuilder&)>;

  // A second registration of a path replaces the builder.
  void Register(std::string path, Builder builder);
  [[nodiscard]] bool Contains(std::string_view path) const;
  [[nodiscard]] const Builder* Find(std::string_view path) const;
  [[nodiscard]] std::vector<std::string> Paths() const;

 private:
  struct Entry {
    std::string path;
    Builder builder;
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
