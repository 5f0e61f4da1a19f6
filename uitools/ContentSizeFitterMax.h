#pragma once
// ContentSizeFitterMax: a self-sizing layout controller that sizes its rectangle along each
// axis to its content: the preferred size (Unconstrained), the minimum size (MinSize), or the
// preferred size bounded by the axis's maximum (PreferredSize and any other value).
#include <cstdint>

#include "engine/meta/TypeOf.h"
#include "engine/routine/Routine.h"
#include "engine/ui/DrivenRectTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class ContentSizeFitterMax : public eng::UiBehaviour, public eng::ILayoutSelfController {
 public:
  using RequiredComponents = eng::Requires<eng::RectTransform>;
  static constexpr const char* kComponentMenu = "Layout/Content Size Fitter Wit Max";
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  bool TryQuad = false;  // nothing reads it
  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;
  int32_t m_maxWidth = 0;
  int32_t m_maxHeight = 0;
  ENG_STORED(ContentSizeFitterMax, eng::UiBehaviour, m_HorizontalFit, m_VerticalFit, m_maxWidth, m_maxHeight)

  // Each setter marks the layout for a rebuild.
  [[nodiscard]] FitMode horizontalFit() const { return m_HorizontalFit; }
  void SetHorizontalFit(FitMode value);
  [[nodiscard]] FitMode verticalFit() const { return m_VerticalFit; }
  void SetVerticalFit(FitMode value);
  [[nodiscard]] int32_t maxWidth() const { return m_maxWidth; }
  void SetMaxWidth(int32_t value);
  [[nodiscard]] int32_t maxHeight() const { return m_maxHeight; }
  void SetMaxHeight(int32_t value);
  [[nodiscard]] eng::RectTransform* rectTransform();
  [[nodiscard]] const eng::DrivenRectTracker& tracker() const { return m_Tracker; }

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void HandleSelfFittingAlongAxis(int axis);
  // Marks the rectangle for a layout rebuild while the component is active.
  void SetDirty();
  eng::Routine RecalculateInNextFrame();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void MarkForRebuild();

  eng::Ref<eng::RectTransform> m_Rect;
  eng::DrivenRectTracker m_Tracker;
};

ENG_ENUM(ContentSizeFitterMax::FitMode, "ContentSizeFitterMax+FitMode", Unconstrained, MinSize, PreferredSize)

}  // namespace vexa
