#pragma once
#include "engine/meta/Attribute.h"

namespace vexa {

// Marks a record for the engine's JSON utility: a type "implements" it by carrying it as a
// class attribute (d.Attr(IEngineJsonSerializable{})), and types derived from a marked one are
// marked too. EngineJsonSerializer takes exactly the marked types.
struct IEngineJsonSerializable : eng::meta::Attribute {};

}  // namespace vexa
