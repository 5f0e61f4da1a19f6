#pragma once
#include "engine/meta/Attribute.h"

namespace vexa {

// Base of the makers' marker attributes: declarations that code tooling reads and that a build
// may strip. It has no fields and no behaviour; a marker is a plain struct deriving from it,
// carried in a type's reflection description like any other attribute.
struct StrippableAttribute : eng::meta::Attribute {
  StrippableAttribute() = default;
  StrippableAttribute(const StrippableAttribute&) = default;
  StrippableAttribute& operator=(const StrippableAttribute&) = default;
};

}  // namespace vexa
