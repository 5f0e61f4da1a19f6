#pragma once
// Marks a receiver method for which the code generator makes a job-starting helper. Only the
// generator, which is not part of this build, reads it.
#include <string>

#include "engine/meta/Attribute.h"

namespace vexa {

struct CBMethodAttribute : eng::meta::Attribute {
  bool CreateToken = true;
  std::string Group;

  CBMethodAttribute() = default;
  explicit CBMethodAttribute(bool createToken) : CreateToken(createToken) {}
};

}  // namespace vexa
