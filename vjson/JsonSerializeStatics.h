#pragma once
#include "engine/meta/Attribute.h"

namespace vexa {

// On a class (found on bases too): the JSON mapper writes and reads the class's static
// members that carry no JsonIgnore. Only this exact class counts, not classes derived from it.
struct JsonSerializeStatics : eng::meta::Attribute {};

}  // namespace vexa
