#pragma once
// eng::CanvasScaler: sets its canvas's scale factor: a constant one, or one that scales a
// reference resolution to the screen, by width (match 0), by height (match 1) or a
// logarithmic mix. It works on root canvases only, when enabled and every frame; a world
// canvas gets the dynamic pixels per unit. Derived scalers override Handle.
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"

namespace eng {

class CanvasScaler : public UiBehaviour {
 public:
  using RequiredComponents = Requires<Canvas>;
  enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.f;
  Vector2 referenceResolution{800.f, 600.f};
  float matchWidthOrHeight = 0.f;
  float referencePixelsPerUnit = 100.f;
  float dynamicPixelsPerUnit = 1.f;
  ENG_STORED(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight,
             referencePixelsPerUnit, dynamicPixelsPerUnit)

  // 2^((1 − m) · log2(screen.x / reference.x) + m · log2(screen.y / reference.y)), m clamped to
  // 0..1; sizes of zero or less count as 1 pixel, so the result is always finite and positive.
  [[nodiscard]] static float ScaleForScreen(Vector2 screen, Vector2 reference, float match);

  // Recomputes and writes the canvas's values.
  virtual void Handle();

 protected:
  void OnActivated() override { Handle(); }
  void OnDeactivated() override;
  void Tick() override { Handle(); }

  // The canvas on the same object (absent when there is none).
  [[nodiscard]] Canvas* canvas() const;
};

}  // namespace eng
