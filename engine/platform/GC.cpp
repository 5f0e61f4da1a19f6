/*
 * Passes collection requests and their count through to the current platform services.
 */
#include "engine/platform/GC.h"

#include "engine/platform/PlatformServices.h"

namespace eng {

void GC::Collect() { PlatformServices::Current().CountGcCollect(); }
int GC::collectCount() { return PlatformServices::Current().gcCollectCount(); }

}  // namespace eng
