/*
 * The box comes from the sprite, so localBounds plays no part here.
 */
#include "engine/render/SpriteRenderer.h"

namespace eng {

Bounds SpriteRenderer::bounds() const { return WorldBox(sprite.bounds()); }

}  // namespace eng
