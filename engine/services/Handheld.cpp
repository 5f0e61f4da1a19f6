/*
 * Counts vibrations in a per-world service instead of a global, so Vibrate needs a current world.
 */
#include "engine/services/Handheld.h"

#include "engine/scene/World.h"

namespace eng {

void Handheld::Vibrate() { ++HandheldDevice::Of(World::Require()).vibrations_; }

HandheldDevice& HandheldDevice::Of(World& world) { return world.Service<HandheldDevice>(); }

}  // namespace eng
