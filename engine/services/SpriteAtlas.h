#pragma once
// eng::SpriteAtlas: a packed set of sprites, known by its tag. Loaded as an asset (the
// catalogue) when the engine asks for an atlas that is not loaded yet (SpriteAtlasRequests).
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace eng {

class SpriteAtlas : public DataAsset {
 public:
  SpriteAtlas() = default;

  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] const std::vector<std::string>& spriteNames() const { return spriteNames_; }
  void SetSpriteNames(std::vector<std::string> names) { spriteNames_ = std::move(names); }

 private:
  std::string tag_;
  std::vector<std::string> spriteNames_;
};

}  // namespace eng
