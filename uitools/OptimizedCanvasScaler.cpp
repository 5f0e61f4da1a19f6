/*
 * Enabling looks up the canvas and runs Handle, which takes the world or the screen path by render
 * mode. Both paths end in the two setters that write to the canvas. Those setters compare with the
 * value last passed through them, not with what the canvas holds now. Changing a property does not
 * rescale anything, so Handle must run again afterwards.
 */
#include "uitools/OptimizedCanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Display.h"

namespace vexa {

namespace {
// Keeps a divisor away from zero: -0.000001 becomes -0.00001, while negative zero, whose sign bit
// is set, still becomes positive.
float Floored(float v) {
  if (std::fabs(v) >= OptimizedCanvasScaler::kMinimumReference) return v;
  return std::signbit(v) && v != 0.f ? -OptimizedCanvasScaler::kMinimumReference
                                     : OptimizedCanvasScaler::kMinimumReference;
}
}  // namespace

void OptimizedCanvasScaler::SetReferenceResolution(eng::Vector2 value) {
  m_ReferenceResolution = {Floored(value.x), Floored(value.y)};
}

void OptimizedCanvasScaler::OnActivated() {
  m_Canvas = GetComponent<eng::Canvas>();
  Handle();
}

void OptimizedCanvasScaler::Handle() {
  if (!m_Canvas || !m_Canvas->isRootCanvas()) return;
  if (m_Canvas->renderMode() == eng::RenderMode::WorldSpace) {
    HandleWorldCanvas();
    return;
  }
  HandleScaleWithScreenSize();
}

void OptimizedCanvasScaler::HandleWorldCanvas() {
  SetScaleFactor(m_DynamicPixelsPerUnit);
  SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void OptimizedCanvasScaler::HandleScaleWithScreenSize() {
  float w = static_cast<float>(eng::Screen::width());
  float h = static_cast<float>(eng::Screen::height());
  const int display = m_Canvas ? m_Canvas->targetDisplay() : 0;
  // Index 0 and an index past the display count keep the main screen's size.
  if (display >= 1 && display < eng::Display::count()) {
    w = static_cast<float>(eng::Display::renderingWidth(display));
    h = static_cast<float>(eng::Display::renderingHeight(display));
  }
  const float m = eng::Mathf::Clamp01(m_MatchWidthOrHeight);
  // Mixing logarithms lets opposite ratios cancel: with a 1366 × 768 reference, a 2732 × 384
  // screen gives 1 and -1, so match 0.5 yields 2^0 = 1, where averaging the ratios would give
  // 1.25.
  const float logWidth = eng::Mathf::Log(w / m_ReferenceResolution.x, kLogBase);
  const float logHeight = eng::Mathf::Log(h / m_ReferenceResolution.y, kLogBase);
  const float scale = eng::Mathf::Pow(kLogBase, (1.f - m) * logWidth + m * logHeight);
  SetScaleFactor(scale);
  SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void OptimizedCanvasScaler::SetScaleFactor(float scaleFactor) {
  if (scaleFactor == m_PrevScaleFactor) return;
  if (m_Canvas) m_Canvas->SetScaleFactor(scaleFactor);
  m_PrevScaleFactor = scaleFactor;
}

void OptimizedCanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
  if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit) return;
  if (m_Canvas) m_Canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
  m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace vexa
