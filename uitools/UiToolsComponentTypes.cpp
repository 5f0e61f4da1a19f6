/*
 * Binds the toolkit's component classes to their names in one table, filled by a single call on
 * the registry passed in. A new component needs its header included above and a line in the
 * function below.
 */
#include "uitools/UiToolsComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "uitools/ButtonAnimator.h"
#include "uitools/ButtonGroup.h"
#include "uitools/ContentSizeFitterMax.h"
#include "uitools/HerpElement.h"
#include "uitools/OverlayCanvas.h"
#include "uitools/PointerClickBlocker.h"
#include "uitools/ProgressBar.h"
#include "uitools/ScreenSpaceCanvas.h"
#include "uitools/SharedEventSystem.h"
#include "uitools/SharedInputModule.h"
#include "uitools/UIGraphicRaycaster.h"
#include "uitools/UIPulsing.h"
#include "uitools/UIRaycastReceiver.h"

namespace vexa {

void RegisterUiToolsComponentTypes(eng::ComponentTypes& types) {
  // The string is separate from the class name: renaming a class leaves stored files readable as
  // long as its string stays the same.
  types.Register<OverlayCanvas>("OverlayCanvas");
  types.Register<ScreenSpaceCanvas>("ScreenSpaceCanvas");
  // No header of this name is included here; the type arrives through one of the other toolkit
  // headers.
  types.Register<OptimizedCanvasScaler>("OptimizedCanvasScaler");
  types.Register<SharedEventSystem>("SharedEventSystem");
  types.Register<SharedInputModule>("SharedInputModule");
  types.Register<UIGraphicRaycaster>("UIGraphicRaycaster");
  types.Register<UIRaycastReceiver>("UIRaycastReceiver");
  types.Register<PointerClickBlocker>("PointerClickBlocker");
  types.Register<HerpElement>("HerpElement");
  types.Register<ButtonAnimator>("ButtonAnimator");
  types.Register<ButtonGroup>("ButtonGroup");
  types.Register<UIPulsing>("UIPulsing");
  types.Register<ProgressBar>("ProgressBar");
  types.Register<ContentSizeFitterMax>("ContentSizeFitterMax");
}

}  // namespace vexa
