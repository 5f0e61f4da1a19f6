#pragma once
// ProgressBar: stands its element at a fraction of its parent's width, through the x of both
// anchors.
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class ProgressBar : public eng::UiBehaviour {
 public:
  float percentage = 0.f;  // 0..1 of the parent's width (hidden in the editor)
  ENG_STORED(ProgressBar, eng::UiBehaviour, percentage)

  [[nodiscard]] float Percentage() const { return percentage; }
  void SetPercentage(float value);
  // The element's rectangle transform, looked up once.
  eng::RectTransform* rectTransform();

 protected:
  void OnPercentageChanged();

 private:
  eng::Ref<eng::RectTransform> _rectTransform;
};

}  // namespace vexa
