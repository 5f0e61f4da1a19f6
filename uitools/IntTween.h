#pragma once
// IntTween: a pooled chaser of an int target (see ValueTween); the shown gap is the float gap
// rounded away from zero, and the chase ends once the gap is below 1.
#include <cstdint>

#include "uitools/ValueTween.h"

namespace vexa {

class IntTween final : public ValueTween<IntTween, int32_t> {
 public:
  static constexpr float kFinishGap = 1.f;

  static ObjectPool<IntTween> s_IntTweenPool;  // releasing clears
  static ObjectPool<IntTween>& Pool() { return s_IntTweenPool; }

  // The gap rounded away from zero: the ceiling when positive, the floor otherwise.
  [[nodiscard]] int32_t diff() const;
  void SetDiff(float value) { ValueTween::SetDiff(value); }
  [[nodiscard]] int32_t ShownGap() const { return diff(); }
  // As a gap of 0: repaints at the target and reports the finish.
  void Stop() { SetDiff(0.f); }
};

}  // namespace vexa
