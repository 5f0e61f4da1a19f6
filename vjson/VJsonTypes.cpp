/*
 * Registers JsonData, the one type described here, with the engine's type metadata.
 */
#include "vjson/VJsonTypes.h"

#include "engine/meta/Registration.h"
#include "vjson/JsonMapper.h"

namespace vexa {

void RegisterVJsonTypes() { eng::meta::Register<JsonData>(); }

}  // namespace vexa
