#pragma once
// Orders generated code; read only by the code generator (not part of this build).
#include "engine/meta/Attribute.h"

namespace vexa {

struct GenerateAttribute : eng::meta::Attribute {
  int Order = 0;

  explicit GenerateAttribute(int order) : Order(order) {}
};

}  // namespace vexa
