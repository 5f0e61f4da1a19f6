/*
 * Each full Get makes sure its singleton exists, searches the shared list, and clones a canvas
 * only when nothing matches. Init must come before the search, because a new instance empties the
 * list. The result is null when the singleton or its canvas template is absent.
 */
#include "uitools/OverlayCanvas.h"
#include "uitools/ScreenSpaceCanvas.h"

namespace vexa {

eng::Canvas* OverlayCanvas::DefaultCanvas() {
  return DefaultCanvasOr([] { return eng::Ref<eng::Canvas>(Get(0, true, true)); });
}

eng::Canvas* OverlayCanvas::Get(int layer, bool width, bool useRaycaster) {
  return Get(layer, width, useRaycaster, DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

eng::Canvas* OverlayCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
  VexaSingleton<OverlayCanvas>::Init();
  for (const CanvasElement& e : canvases) {
    eng::Canvas* c = e.Canvas.get();
    // The sorting order is read from the live canvas, so changing it changes which requests find
    // that canvas.
    if (c && c->sortingOrder() == layer && e.IsWidthMatch == isWidthMatch && e.UseRaycaster == useRaycaster &&
        e.Width == width && e.Height == height)
      return c;
  }
  return MakeCanvas(eng::RenderMode::ScreenSpaceOverlay, layer, isWidthMatch, useRaycaster, width, height,
                    CanvasElement{{}, isWidthMatch, useRaycaster, width, height})
      .get();
}

eng::Canvas* ScreenSpaceCanvas::DefaultCanvas() {
  return DefaultCanvasOr([] { return eng::Ref<eng::Canvas>(Get(1000, true, true)); });
}

eng::Canvas* ScreenSpaceCanvas::Get(int layer, bool width, bool useRaycaster) {
  return Get(layer, width, useRaycaster, DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

eng::Canvas* ScreenSpaceCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
  VexaSingleton<ScreenSpaceCanvas>::Init();
  // Going backwards keeps the indexes still to visit valid after an erase; the search below relies
  // on no dead canvas being left.
  for (size_t i = canvases.size(); i-- > 0;) {
    if (!canvases[i].Canvas) canvases.erase(canvases.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const CanvasElement& e : canvases) {
    eng::Canvas* c = e.Canvas.get();
    if (c->sortingOrder() == layer && e.IsWidthMatch == isWidthMatch) return c;
  }
  // The listed flag and size are blank because the search ignores them; the first request's values
  // shape the canvas.
  return MakeCanvas(eng::RenderMode::ScreenSpaceCamera, layer, isWidthMatch, useRaycaster, width, height,
                    CanvasElement{{}, isWidthMatch, false, 0, 0})
      .get();
}

}  // namespace vexa
