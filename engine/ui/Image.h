#pragma once
// eng::Image: a graphic showing a sprite (by resource path), tinted by its colour, filled to
// `fillAmount` (0..1) when it is a filled image. As a layout element it prefers the sprite's
// size in canvas units (pixels × reference pixels per unit / the sprite's pixels per unit).
#include "engine/meta/TypeOf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class Image final : public Graphic, public PreferredSizeLayoutElement {
 public:
  enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  [[nodiscard]] const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite);
  // Sprite::Load(path).
  void SetSprite(std::string_view path) { SetSprite(Sprite::Load(path)); }
  [[nodiscard]] Type type() const { return type_; }
  void SetType(Type type);
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  [[nodiscard]] bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;

  ENG_STORED(Image, Graphic, sprite_, type_, fillAmount_, preserveAspect_)

 protected:
  void OnPopulateMesh(GraphicMesh& mesh) override;

 private:
  [[nodiscard]] float PixelsPerUnit() const;

  Sprite sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1.f;
  bool preserveAspect_ = false;
};

ENG_ENUM(Image::Type, "Image+Type", Simple, Sliced, Tiled, Filled)

}  // namespace eng
