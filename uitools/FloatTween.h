#pragma once
// FloatTween: a pooled chaser of a float target (see ValueTween).
#include "uitools/ValueTween.h"

namespace vexa {

class FloatTween final : public ValueTween<FloatTween, float> {
 public:
  static constexpr float kFinishGap = 0.0001f;

  static ObjectPool<FloatTween> s_FloatTweenPool;  // releasing clears
  static ObjectPool<FloatTween>& Pool() { return s_FloatTweenPool; }

  [[nodiscard]] float diff() const { return m_diff; }
  void SetDiff(float value) { ValueTween::SetDiff(value); }
  [[nodiscard]] float ShownGap() const { return m_diff; }
  // Cancels the chase and drops the gap, without callbacks.
  void Stop() {
    CancelChase();
    m_diff = 0.f;
  }
};

}  // namespace vexa
