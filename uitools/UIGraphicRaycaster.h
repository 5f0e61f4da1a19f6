#pragma once
// UIGraphicRaycaster: the light raycaster of a canvas. It tests only the receivers listed
// under its canvas in UIGraphicRegistry (not every graphic of the canvas): a receiver is hit
// when its renderer does not cull it, it is drawn, its target graphic's rectangle holds the
// point and the graphic's own hit test agrees. Hits come deepest-drawn first (equal depths
// in list order). The working lists are kept and cleared, so a warm raycast allocates
// nothing but what the result list needs to grow.
#include "core/BufferedList.h"
#include "engine/render/Camera.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"

namespace vexa {

class UIRaycastReceiver;

class UIGraphicRaycaster : public eng::BaseRaycaster {
 public:
  using RequiredComponents = eng::Requires<eng::Canvas>;
  static constexpr const char* kComponentMenu = "Event/UI Graphic Raycaster";

  bool m_IgnoreReversedGraphics = true;
  ENG_STORED(UIGraphicRaycaster, eng::BaseRaycaster, m_IgnoreReversedGraphics)

  UIGraphicRaycaster();

  [[nodiscard]] bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
  void SetIgnoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }

  // The hit test: the receivers of `canvas` under `pointerPosition` seen through
  // `eventCamera`, appended to `results` deepest first.
  static void Raycast(eng::Canvas* canvas, const eng::Camera* eventCamera, eng::Vector2 pointerPosition,
                      BufferedList<eng::Ref<UIRaycastReceiver>>& results);

  void Raycast(const eng::PointerEventData& eventData,
               std::vector<eng::RaycastResult>& resultAppendList) override;
  // Computed once: none for an overlay canvas and for a camera canvas without a camera; else
  // the canvas's camera, or the main camera when it has none.
  [[nodiscard]] eng::Camera* eventCamera() override;
  // An overlay canvas's sorting order and render order; otherwise the base values.
  [[nodiscard]] int sortOrderPriority() override;
  [[nodiscard]] int renderOrderPriority() override;

  // The canvas on the same object, looked up once.
  [[nodiscard]] eng::Canvas* canvas();

  static void ResetForTests() { s_SortedGraphics.Clear(); }

 private:
  eng::Ref<eng::Canvas> m_Canvas;
  bool isCanvasCached = false;
  bool isEventCameraCached = false;
  eng::Ref<eng::Camera> m_eventCamera;
  BufferedList<eng::Ref<UIRaycastReceiver>> m_RaycastResults;

  static inline BufferedList<eng::Ref<UIRaycastReceiver>> s_SortedGraphics;
};

}  // namespace vexa
