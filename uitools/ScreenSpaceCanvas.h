#pragma once
// ScreenSpaceCanvas: shared screen-space camera canvases (no camera is assigned) by sorting
// order, made on demand from the template "Canvases/ScreenSpaceCanvas". A canvas is shared by
// sorting order and match mode alone: a request that differs only in the raycaster flag or
// the size gets the existing canvas.
#include "uitools/SharedCanvasSingleton.h"

namespace vexa {

class ScreenSpaceCanvas : public SharedCanvasSingleton<ScreenSpaceCanvas> {
 public:
  static constexpr VexaSingletonAttribute vexaSingleton{.LoadFromTemplate = true,
                                                        .TemplateName = "Canvases/ScreenSpaceCanvas"};

  // The default canvas: Get(1000, true, true), kept until it is destroyed.
  [[nodiscard]] static eng::Canvas* DefaultCanvas();
  static eng::Canvas* Get(int layer, bool width, bool useRaycaster = true);
  // Destroyed canvases are first dropped from the list.
  static eng::Canvas* Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height);
};

}  // namespace vexa
