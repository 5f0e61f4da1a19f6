#pragma once
#include <string>
#include <utility>

#include "engine/meta/Attribute.h"

namespace vexa {

// On a class (found on bases too): reading skips the JSON member Name (a member that was
// dropped from the class, or whose old value must not be taken over).
struct JsonDeleteAttribute : eng::meta::Attribute {
  explicit JsonDeleteAttribute(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

}  // namespace vexa
