#pragma once
// Markers read by the build tooling: a settings class the build includes, a field the
// inspector masks, and a class that requires a configuration type.
#include <typeindex>
#include <typeinfo>

#include "engine/meta/Attribute.h"

namespace vexa {

struct IncludeBuildAttribute : eng::meta::InspectorPropertyAttribute {};

struct PasswordFieldAttribute : eng::meta::InspectorPropertyAttribute {};

struct RequireBuildConfigAttribute : eng::meta::Attribute {
  std::type_index Type;
  explicit RequireBuildConfigAttribute(const std::type_info& type) : Type(type) {}
};

}  // namespace vexa
