/*
 * Marks its rectangle for a layout rebuild when a fit mode, its dimensions or its active state
 * changes, and sets the size when the layout pass calls SetLayoutHorizontal and SetLayoutVertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (horizontalFit_ == mode) return;
  horizontalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (verticalFit_ == mode) return;
  verticalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::OnDeactivated() {
  tracker_.Clear();
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::SetDirty() {
  if (!HasWorld() || !IsActive()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::SetLayoutHorizontal() {
  // The record is cleared only here, so the horizontal step must run before the vertical one; the
  // other order would lose the vertical entry.
  tracker_.Clear();
  HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
  // An unconstrained axis is neither recorded as driven nor resized.
  if (fit == FitMode::Unconstrained) return;
  tracker_.Add(this, rt, axis == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                             : LayoutUtility::GetPreferredSize(*rt, axis);
  // The cast relies on the axis numbering used here, 0 for horizontal and 1 for vertical.
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace eng
