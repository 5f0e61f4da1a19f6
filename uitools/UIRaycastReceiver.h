#pragma once
// UIRaycastReceiver: marks its object's graphic for the light raycast path. While active and
// enabled it is listed in UIGraphicRegistry under its canvas (the nearest active, enabled one
// on its object or above), and it follows its canvas when the hierarchy or the canvases
// change. Only listed receivers can be hit by a UIGraphicRaycaster.
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class UIRaycastReceiver final : public eng::UiBehaviour {
 public:
  static constexpr const char* kComponentMenu = "Event/UI Raycast Receiver";

  // The graphic on the same object, found at creation.
  eng::Ref<eng::Graphic> Target;
  bool isCanvasRendererCached = false;
  eng::Ref<eng::CanvasRenderer> m_CanvasRender;
  eng::Ref<eng::Canvas> m_Canvas;

  // The renderer's draw depth; -1 when not drawn.
  [[nodiscard]] int Depth();
  // Looked up on the same object once, then kept.
  [[nodiscard]] eng::CanvasRenderer* canvasRenderer();
  // The kept canvas, looked up again when it is absent.
  [[nodiscard]] eng::Canvas* canvas();

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnCanvasParentChanged() override;
  void OnBeforeParentChanged() override;
  void OnParentChanged() override;

 private:
  // The first active, enabled canvas on the object or above (active objects only); none
  // found on any: cleared; found but none qualifies: kept.
  void CacheCanvas();
};

}  // namespace vexa
