/*
 * Defines the shared pool and the rounding of the shown gap.
 */
#include "uitools/IntTween.h"

#include <cmath>

#include "engine/core/Convert.h"

namespace vexa {

ObjectPool<IntTween> IntTween::s_IntTweenPool(nullptr, [](IntTween& tween) { tween.Clear(); });

int32_t IntTween::diff() const {
  // 2.1 gives 3, -2.1 gives -3.
  return eng::FloatToInt(m_diff > 0.f ? std::ceil(m_diff) : std::floor(m_diff));
}

}  // namespace vexa
