#pragma once
// The error of a content file that does not load: the file (its resource path with
// extension), the place inside it (a JSON pointer, "" for the whole file) and the problem.
// The message reads "Scenes/Level_1.json at /objects/3/components/0/fields/speed: expected a
// number, found a string".
#include <string>

#include "engine/core/Exceptions.h"

namespace eng {

class ContentError : public Exception {
 public:
  ContentError(std::string file, std::string where, std::string problem);

  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] const std::string& where() const { return where_; }
  [[nodiscard]] const std::string& problem() const { return problem_; }
  [[nodiscard]] const char* TypeName() const noexcept override { return "ContentError"; }

 private:
  std::string file_;
  std::string where_;
  std::string problem_;
};

}  // namespace eng
