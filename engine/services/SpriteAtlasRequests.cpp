/*
 * Records requested tags per world and passes each request on to the listeners of atlasRequested.
 */
#include "engine/services/SpriteAtlasRequests.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

SpriteAtlasRequests& SpriteAtlasRequests::Current() {
  return World::Require().Service<SpriteAtlasRequests>();
}

SpriteAtlasRequests& SpriteAtlasRequests::Of(World& world) { return world.Service<SpriteAtlasRequests>(); }

void SpriteAtlasRequests::Request(const std::string& tag, Deliver deliver) {
  // Recorded before the listener check, so requested() also holds unhandled tags; for those,
  // deliver is dropped without being called.
  requested_.push_back(tag);
  if (atlasRequested.empty()) {
    Log::Warning("A sprite atlas with the tag '" + tag +
                 "' was requested, but nothing handles atlas requests.");
    return;
  }
  atlasRequested.Raise(tag, std::move(deliver));
}

}  // namespace eng
