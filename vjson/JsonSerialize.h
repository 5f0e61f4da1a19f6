#pragma once
#include "engine/meta/Attribute.h"

namespace vexa {

// On a field or property: the JSON mapper writes and reads the member even when it is
// non-public or static. Classes derived from it count as it.
struct JsonSerialize : eng::meta::Attribute {};

}  // namespace vexa
