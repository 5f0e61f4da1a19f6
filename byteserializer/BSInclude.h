#pragma once
#include "core/StrippableAttribute.h"
#include "engine/meta/TypeInfo.h"

namespace vexa {

// Declares, on a class (several per class), a derived type that a field of the class may hold,
// written under field number Tag. A declaration only: nothing reads it at run time.
struct BSInclude : StrippableAttribute {
  int Tag = 0;
  const eng::meta::TypeInfo* Type = nullptr;

  BSInclude(int tag, const eng::meta::TypeInfo& type) : Tag(tag), Type(&type) {}
};

}  // namespace vexa
