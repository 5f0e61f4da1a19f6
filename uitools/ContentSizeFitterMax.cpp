/*
 * Sizes a rectangle to its content along each axis, with an optional upper bound. A setter or
 * activation marks the layout for a rebuild, and the layout pass then calls SetLayoutHorizontal
 * and SetLayoutVertical, which share HandleSelfFittingAlongAxis.
 */
#include "uitools/ContentSizeFitterMax.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace vexa {

void ContentSizeFitterMax::SetHorizontalFit(FitMode value) {
  m_HorizontalFit = value;
  SetDirty();
}

void ContentSizeFitterMax::SetVerticalFit(FitMode value) {
  m_VerticalFit = value;
  SetDirty();
}

void ContentSizeFitterMax::SetMaxWidth(int32_t value) {
  m_maxWidth = value;
  SetDirty();
}

void ContentSizeFitterMax::SetMaxHeight(int32_t value) {
  m_maxHeight = value;
  SetDirty();
}

eng::RectTransform* ContentSizeFitterMax::rectTransform() {
  if (!m_Rect) m_Rect = eng::Ref<eng::RectTransform>(eng::UiBehaviour::rectTransform());
  return m_Rect.get();
}

void ContentSizeFitterMax::SetLayoutHorizontal() {
  // Cleared only in the horizontal step: the vertical step adds its axis to the same tracker, so
  // it must come second and must not clear.
  m_Tracker.Clear();
  HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitterMax::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitterMax::HandleSelfFittingAlongAxis(int axis) {
  eng::RectTransform* rect = rectTransform();
  if (!rect) return;
  const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  const int32_t max = axis == 0 ? m_maxWidth : m_maxHeight;
  m_Tracker.Add(this, rect,
                axis == 0 ? eng::DrivenProperties::SizeDeltaX : eng::DrivenProperties::SizeDeltaY);
  float size = 0.f;
  if (fit == FitMode::MinSize) {
    size = eng::LayoutUtility::GetMinSize(*rect, axis);
  } else {
    size = eng::LayoutUtility::GetPreferredSize(*rect, axis);
    // With a preferred size of 500 and a maximum of 300, PreferredSize gives 300 and Unconstrained
    // 500. A maximum of 0 is a real bound, not "no limit".
    if (fit != FitMode::Unconstrained && size > static_cast<float>(max)) size = static_cast<float>(max);
  }
  rect->SetSizeWithCurrentAnchors(static_cast<eng::RectTransform::Axis>(axis), size);
}

void ContentSizeFitterMax::MarkForRebuild() {
  if (eng::RectTransform* rect = rectTransform()) eng::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitterMax::SetDirty() {
  if (IsActive()) MarkForRebuild();
}

eng::Routine ContentSizeFitterMax::RecalculateInNextFrame() {
  co_yield nullptr;
  MarkForRebuild();
}

void ContentSizeFitterMax::OnActivated() {
  eng::UiBehaviour::OnActivated();
  SetDirty();
}

void ContentSizeFitterMax::OnDeactivated() {
  m_Tracker.Clear();
  // Called directly because SetDirty would drop the request if IsActive() were already false.
  MarkForRebuild();
  eng::UiBehaviour::OnDeactivated();
}

}  // namespace vexa
