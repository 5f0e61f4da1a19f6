#pragma once
// eng::SpriteRenderer: draws a sprite tinted by a colour (recorded, never drawn). Its bounds
// are the sprite's size in world units at scale 1, centred on the object, through its transform.
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer final : public Renderer {
 public:
  Sprite sprite;
  Color color{1.f, 1.f, 1.f, 1.f};
  ENG_STORED(SpriteRenderer, Renderer, sprite, color)

  [[nodiscard]] Bounds bounds() const override;
};

}  // namespace eng
