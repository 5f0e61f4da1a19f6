#pragma once
// eng::SpriteAtlasRequests: the engine's request for a sprite atlas that is not loaded yet. A
// listener of `atlasRequested` receives the atlas tag and a callback to hand the atlas to; the
// engine side (and tests) raise a request with Request. A request nobody listens to is logged
// as a warning.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/services/SpriteAtlas.h"

namespace eng {

class World;

class SpriteAtlasRequests {
 public:
  using Deliver = std::function<void(Ref<SpriteAtlas>)>;

  SpriteAtlasRequests() = default;
  SpriteAtlasRequests(const SpriteAtlasRequests&) = delete;
  SpriteAtlasRequests& operator=(const SpriteAtlasRequests&) = delete;

  [[nodiscard]] static SpriteAtlasRequests& Current();
  [[nodiscard]] static SpriteAtlasRequests& Of(World& world);

  CallbackList<const std::string&, Deliver> atlasRequested;

  // Asks the listeners for the atlas of `tag`; `deliver` receives it when they have it.
  void Request(const std::string& tag, Deliver deliver);
  // Tags asked for, in order.
  [[nodiscard]] const std::vector<std::string>& requested() const { return requested_; }

 private:
  std::vector<std::string> requested_;
};

}  // namespace eng
