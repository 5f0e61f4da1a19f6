/*
 * Derives a scale factor from the canvas's mode and display, then writes it to the root canvas on
 * the same object.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/render/Display.h"

namespace eng {

float CanvasScaler::ScaleForScreen(Vector2 screen, Vector2 reference, float match) {
  auto positive = [](float v) { return v > 1.f ? v : 1.f; };
  const float m = Mathf::Clamp01(match);
  // Working in log space makes doubling one axis and halving the other cancel at match 0.5. A
  // 1600×600 screen against 800×600 gives logs 1 and 0, so the factor is 2^0.5, about 1.41.
  const float lx = Mathf::Log(positive(screen.x) / positive(reference.x), 2.f);
  const float ly = Mathf::Log(positive(screen.y) / positive(reference.y), 2.f);
  return Mathf::Pow(2.f, (1.f - m) * lx + m * ly);
}

Canvas* CanvasScaler::canvas() const { return GetComponent<Canvas>().get(); }

void CanvasScaler::Handle() {
  Canvas* c = canvas();
  if (!c || !c->isRootCanvas()) return;
  if (c->renderMode() == RenderMode::WorldSpace) {
    c->SetScaleFactor(dynamicPixelsPerUnit);
    c->SetReferencePixelsPerUnit(referencePixelsPerUnit);
    return;
  }
  float factor = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    const int d = c->targetDisplay();
    const Display::Size size = Display::Get(d >= 0 && d < Display::count() ? d : 0);
    factor =
        ScaleForScreen({static_cast<float>(size.renderingWidth), static_cast<float>(size.renderingHeight)},
                       referenceResolution, matchWidthOrHeight);
  }
  // Handle runs each frame, and SetScaleFactor rewrites the root rectangle, so an unchanged factor
  // is skipped.
  if (factor != c->scaleFactor()) c->SetScaleFactor(factor);
  c->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::OnDeactivated() {
  if (Canvas* c = canvas()) c->SetScaleFactor(1.f);
}

}  // namespace eng
