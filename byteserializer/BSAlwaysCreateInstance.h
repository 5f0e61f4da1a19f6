#pragma once
#include "core/StrippableAttribute.h"

namespace vexa {

// Marks a class, struct or interface that a generated reader always constructs before reading
// (also for derived types when Inherit is set). A declaration only: nothing reads it at run time.
struct BSAlwaysCreateInstance : StrippableAttribute {
  bool Inherit = false;

  BSAlwaysCreateInstance() = default;
  explicit BSAlwaysCreateInstance(bool inherit) : Inherit(inherit) {}
};

}  // namespace vexa
