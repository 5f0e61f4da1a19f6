#pragma once
// Marks a field that holds a job token for the code generator (not part of this build).
#include "engine/meta/Attribute.h"

namespace vexa {

struct CBTokenAttribute : eng::meta::Attribute {};

}  // namespace vexa
