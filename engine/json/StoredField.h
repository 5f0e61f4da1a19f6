#pragma once
#include "engine/meta/Attribute.h"

namespace eng {

// On a non-public instance field: the engine's record JSON (RecordJson) writes and reads it
// like a public one.
struct StoredField : meta::Attribute {};

}  // namespace eng
