/*
 * Defines the shared pool, whose tweens are cleared on release.
 */
#include "uitools/FloatTween.h"

namespace vexa {

ObjectPool<FloatTween> FloatTween::s_FloatTweenPool(nullptr, [](FloatTween& tween) { tween.Clear(); });

}  // namespace vexa
