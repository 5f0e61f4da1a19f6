#pragma once
// Sprite atlases come from the asset catalogue when the engine asks for one that is not loaded.
#include <string>

#include "engine/services/SpriteAtlasRequests.h"

namespace vexa {

struct CatalogAtlasLoader {
  // Start-up, before the first scene: listens to the engine's atlas requests.
  static void Init();
  // Loads "<tag>.spriteatlas"; a valid handle hands its result (none after a failed load) to
  // callback, an invalid one logs the load's error instead. The handles are never released.
  static void OnSpriteAtlasRequested(const std::string& tag, eng::SpriteAtlasRequests::Deliver callback);
};

}  // namespace vexa
