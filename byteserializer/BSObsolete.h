#pragma once
#include <utility>
#include <vector>

#include "core/StrippableAttribute.h"

namespace vexa {

// Field numbers a class, struct or interface has retired and must not reuse. A declaration only:
// nothing reads it at run time.
struct BSObsolete : StrippableAttribute {
  std::vector<int> IDs;

  explicit BSObsolete(std::vector<int> id) : IDs(std::move(id)) {}
};

}  // namespace vexa
