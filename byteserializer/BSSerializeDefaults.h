#pragma once
#include "core/StrippableAttribute.h"

namespace vexa {

// Marks a class, struct or interface whose generated handler writes members holding defaults.
// A declaration only: nothing reads it at run time.
struct BSSerializeDefaults : StrippableAttribute {};

}  // namespace vexa
