#pragma once
// One shared canvas of OverlayCanvas or ScreenSpaceCanvas and the settings it was made for.
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace vexa {

struct CanvasElement {
  eng::Ref<eng::Canvas> Canvas;
  bool IsWidthMatch = false;
  bool UseRaycaster = false;
  int Width = 0;
  int Height = 0;
};

}  // namespace vexa
