#pragma once
// eng::ContentSizeFitter: sizes its own rectangle along each axis to the minimum or the
// preferred size of its layout elements (LayoutUtility), or leaves the axis alone.
#include "engine/ui/DrivenRectTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class ContentSizeFitter final : public UiBehaviour, public ILayoutSelfController {
 public:
  using RequiredComponents = Requires<RectTransform>;
  enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  [[nodiscard]] FitMode horizontalFit() const { return horizontalFit_; }
  [[nodiscard]] FitMode verticalFit() const { return verticalFit_; }
  void SetHorizontalFit(FitMode mode);
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  [[nodiscard]] const DrivenRectTracker& tracker() const { return tracker_; }

  ENG_STORED(ContentSizeFitter, horizontalFit_, verticalFit_)

 protected:
  void OnActivated() override { SetDirty(); }
  void OnDeactivated() override;
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void SetDirty();
  void HandleSelfFittingAlongAxis(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
  DrivenRectTracker tracker_;
};

}  // namespace eng
