#pragma once
#include <string>
#include <utility>

#include "engine/meta/Attribute.h"

namespace vexa {

// On a class (found on bases too): reading takes the JSON member From as the member To, so
// files written before a member was renamed still load. A From given twice is an error.
struct JsonRenameAttribute : eng::meta::Attribute {
  JsonRenameAttribute(std::string from, std::string to) : From(std::move(from)), To(std::move(to)) {}
  std::string From;
  std::string To;
};

}  // namespace vexa
