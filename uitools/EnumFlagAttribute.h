#pragma once
// EnumFlagAttribute: marks an enum field for flag-style editing in the editor's inspector
// (several values combined). Only the editor reads it.
#include <string>
#include <utility>

#include "engine/meta/Attribute.h"

namespace vexa {

struct EnumFlagAttribute : eng::meta::InspectorPropertyAttribute {
  EnumFlagAttribute() = default;
  explicit EnumFlagAttribute(std::string name) : enumName(std::move(name)) {}

  std::string enumName;  // empty unless given
};

}  // namespace vexa
