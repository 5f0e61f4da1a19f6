#pragma once
// OverlayCanvas: shared screen-space overlay canvases by sorting order, made on demand from
// the template "Canvases/OverlayCanvas" and scaled to a 1366 × 768 reference layout. Each
// request with other settings (match mode, raycaster, size) makes a canvas of its own.
#include "uitools/SharedCanvasSingleton.h"

namespace vexa {

class OverlayCanvas : public SharedCanvasSingleton<OverlayCanvas> {
 public:
  static constexpr VexaSingletonAttribute vexaSingleton{.LoadFromTemplate = true,
                                                        .TemplateName = "Canvases/OverlayCanvas"};

  // The default canvas: Get(0, true, true), kept until it is destroyed.
  [[nodiscard]] static eng::Canvas* DefaultCanvas();
  // `width`: match the width (else the height).
  static eng::Canvas* Get(int layer, bool width, bool useRaycaster = true);
  // The first listed canvas of these settings, else a new one. Listed canvases that were
  // destroyed are passed over.
  static eng::Canvas* Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height);
};

}  // namespace vexa
