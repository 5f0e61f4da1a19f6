#pragma once
// OptimizedCanvasScaler: the canvas scaler of the shared canvases. It computes the canvas's
// scale once, when enabled (not every frame, and not on screen-size changes): a world canvas
// gets the dynamic pixels per unit; a screen canvas scales the reference resolution to the
// screen (or to its added display), by width (match 0), by height (match 1) or a logarithmic
// mix. Only root canvases are scaled; the canvas is written only when a value changes.
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class OptimizedCanvasScaler : public eng::UiBehaviour {
 public:
  using RequiredComponents = eng::Requires<eng::Canvas>;
  static constexpr const char* kComponentMenu = "Layout/Optimized Canvas Scaler";
  static constexpr float kLogBase = 2.f;
  // The smallest magnitude a reference resolution component keeps.
  static constexpr float kMinimumReference = 0.00001f;

  // Stored.
  float m_ReferencePixelsPerUnit = 100.f;
  eng::Vector2 m_ReferenceResolution{1366.f, 768.f};
  float m_MatchWidthOrHeight = 0.f;  // 0..1
  float m_DynamicPixelsPerUnit = 1.f;
  ENG_STORED(OptimizedCanvasScaler, eng::UiBehaviour, m_ReferencePixelsPerUnit, m_ReferenceResolution,
             m_MatchWidthOrHeight, m_DynamicPixelsPerUnit)

  // The properties; the reference pixels per unit is written through its public field (its
  // setter's name is the canvas write below).
  [[nodiscard]] float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
  [[nodiscard]] eng::Vector2 referenceResolution() const { return m_ReferenceResolution; }
  // Components below 0.00001 in magnitude become 0.00001 with their sign (0 counts as positive).
  void SetReferenceResolution(eng::Vector2 value);
  [[nodiscard]] float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
  [[nodiscard]] float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
  void SetDynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

  // Recomputes and writes the canvas's values (see above).
  void Handle();
  void HandleWorldCanvas();
  void HandleScaleWithScreenSize();
  // Write the canvas's value when it differs from the last one written (1 and 100 at first).
  void SetScaleFactor(float scaleFactor);
  void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

 protected:
  void OnActivated() override;

 private:
  eng::Ref<eng::Canvas> m_Canvas;
  float m_PrevScaleFactor = 1.f;
  float m_PrevReferencePixelsPerUnit = 100.f;
};

}  // namespace vexa
