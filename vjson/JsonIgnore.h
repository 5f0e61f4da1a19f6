#pragma once
#include "engine/meta/Attribute.h"

namespace vexa {

// On a field or property: the JSON mapper neither writes nor reads the member, unless it also
// carries JsonSerialize. Classes derived from it count as it.
struct JsonIgnore : eng::meta::Attribute {};

}  // namespace vexa
