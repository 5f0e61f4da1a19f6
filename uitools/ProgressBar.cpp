/*
 * Setting the percentage moves both x anchors to it and keeps their y values; nothing here clamps
 * it, so callers must stay within 0..1.
 */
#include "uitools/ProgressBar.h"

namespace vexa {

void ProgressBar::SetPercentage(float value) {
  percentage = value;
  OnPercentageChanged();
}

eng::RectTransform* ProgressBar::rectTransform() {
  if (!_rectTransform) _rectTransform = eng::Ref<eng::RectTransform>(eng::UiBehaviour::rectTransform());
  return _rectTransform.get();
}

void ProgressBar::OnPercentageChanged() {
  eng::RectTransform& rect = *eng::Ref<eng::RectTransform>(rectTransform());
  rect.SetAnchors({percentage, rect.anchorMin().y}, {percentage, rect.anchorMax().y});
}

}  // namespace vexa
