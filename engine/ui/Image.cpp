/*
 * Changes pass through setters that drop equal values and mark the graphic dirty, and
 * OnPopulateMesh later turns the state into a single quad. A new sprite marks everything, while
 * the other setters mark the vertices alone.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace eng {

void Image::SetSprite(Sprite sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetAllDirty();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN never equals itself, so a stored NaN would get past the equality test below and dirty the
  // mesh on each call.
  if (std::isnan(amount)) amount = 0.f;
  amount = Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (value == preserveAspect_) return;
  preserveAspect_ = value;
  SetVerticesDirty();
}

float Image::PixelsPerUnit() const {
  const float spritePpu = sprite_.pixelsPerUnit > 0.f ? sprite_.pixelsPerUnit : 100.f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.f;
  // With a sprite at 100 and a canvas at 50 the ratio is 2, so a 200-pixel sprite prefers 100
  // units.
  return spritePpu / reference;
}

float Image::preferredWidth() const { return sprite_ ? sprite_.size.x / PixelsPerUnit() : 0.f; }
float Image::preferredHeight() const { return sprite_ ? sprite_.size.y / PixelsPerUnit() : 0.f; }

void Image::OnPopulateMesh(GraphicMesh& mesh) {
  const RectTransform* rt = rectTransform();
  if (!rt || (type_ == Type::Filled && fillAmount_ <= 0.f)) return;
  const Rect r = rt->rect();
  // A filled image covers its rectangle from the left up to the fill amount.
  const float right = type_ == Type::Filled ? r.xMin() + r.width * fillAmount_ : r.xMax();
  mesh.AddQuad({r.xMin(), r.yMin(), 0.f}, {right, r.yMax(), 0.f}, color());
}

}  // namespace eng
