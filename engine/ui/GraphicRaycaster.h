#pragma once
// eng::GraphicRaycaster: the standard raycaster of a canvas. It tests every graphic
// registered under its canvas (GraphicRegistry): a graphic is hit when it is a raycast
// target, not culled, drawn (depth other than -1), its rectangle holds the pointer as seen
// through the event camera, it lies before the camera's far plane, and its own hit test says
// yes (by default: no UI group above it blocks hit tests). Hits come deepest-drawn first.
//
// The pointer must be on the canvas's display (the event camera's for a camera canvas) and
// inside the screen (or the camera's view). With `ignoreReversedGraphics`, graphics facing
// away are skipped; on a canvas seen through a camera a hit's distance is measured along the
// camera's ray to the graphic's plane, and hits behind the camera are skipped.
//
// The static steps are shared with other canvas raycasters.
#include <vector>

#include "engine/math/Ray.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"

namespace eng {

class Graphic;

class GraphicRaycaster : public BaseRaycaster {
 public:
  using RequiredComponents = Requires<Canvas>;

  bool ignoreReversedGraphics = true;
  ENG_STORED(GraphicRaycaster, BaseRaycaster, ignoreReversedGraphics)

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
  // None for an overlay canvas and a camera canvas without a camera; else the canvas's
  // camera, or the main camera when it has none.
  [[nodiscard]] Camera* eventCamera() override;
  // An overlay canvas's sorting order and render order; otherwise the base values.
  [[nodiscard]] int sortOrderPriority() override;
  [[nodiscard]] int renderOrderPriority() override;

  // --- shared steps ---
  // The pointer's point for a canvas on display `display`: false when the pointer is on
  // another display or outside the screen or view (normalised by the screen, by display
  // `display`'s system size when it is an added display, or by the camera's viewport).
  [[nodiscard]] static bool PointerOnDisplay(Vector2 position, int display, const Camera* camera,
                                             Vector2& point);
  // The event camera rule above.
  [[nodiscard]] static Camera* EventCameraFor(const Canvas& canvas);
  // Whether the object faces the viewer: without a camera its forward axis points along the
  // world's forward axis, with one along the camera's.
  [[nodiscard]] static bool FacesViewer(const Transform& transform, const Camera* camera);
  // The distance along `ray` to the object's plane (0 without a camera or on an overlay
  // canvas); false when it is negative or unbounded.
  [[nodiscard]] static bool HitDistance(const Canvas& canvas, const Camera* camera, const Ray& ray,
                                        const Transform& transform, float& distance);
  // The reversed and distance rules for a hit object, then its result appended: the object,
  // `module`, the distance, the point, its place in the list, `depth` and the canvas's
  // sorting. Null when the object is skipped.
  static RaycastResult* AppendHit(BaseRaycaster& module, const Canvas& canvas, const Camera* camera,
                                  const Ray& ray, bool ignoreReversed, SceneObject& object, int depth,
                                  Vector2 point, std::vector<RaycastResult>& results);
  // Whether the graphic takes the point (every test but the reversed and distance ones).
  [[nodiscard]] static bool GraphicHit(const Graphic& graphic, const Camera* camera, Vector2 point);

 private:
  Ref<Canvas> canvas_;
  std::vector<Graphic*> sorted_;
};

}  // namespace eng
