#pragma once
// Templates by resource path ("GUI/Pointer"): a builder fills the template's root object
// (named after the last path segment). World::LoadTemplate builds a template once per world;
// Instantiate copies it. Filled by explicit registration functions, like scenes.
#include <deque>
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

  // Where paths without a registered builder come from (template files): the source gives
  // the builder of a path, or an empty one (no such template, or a refused file: the source
  // logs why). Asked once per path; a new source forgets the old one's answers.
  using Source = std::function<Builder(std::string_view path)>;
  void SetSource(Source source) {
    source_ = std::move(source);
    sourced_.clear();
  }
  // The registered builder, else the source's; nullptr when neither has one.
  [[nodiscard]] const Builder* Resolve(std::string_view path);

 private:
  struct Entry {
    std::string path;
    Builder builder;
  };
  std::vector<Entry> entries_;
  Source source_;
  std::deque<Entry> sourced_;  // stable: a builder may resolve others while it runs
};

}  // namespace eng
