/*
 * Computes the centre of an object in world space, picks the camera its topmost canvas is seen
 * through, and projects the centre with it. A null camera means that world x and y are already
 * screen pixels.
 */
#include "engine/ui/ScreenPoint.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// The topmost canvas above the object (hidden ones too), which decides how it is seen.
const Canvas* RootCanvasOf(const SceneObject& o) {
  const Canvas* root = nullptr;
  for (const Transform* t = o.transform(); t; t = t->parent()) {
    // Each canvas found higher up replaces the one before, so the last one wins; null means there
    // is none.
    if (Ref<Canvas> c = t->sceneObject()->GetComponent<Canvas>()) root = c.get();
  }
  return root;
}

}  // namespace

Vector2 ScreenPointOf(const SceneObject& object) {
  Vector3 centre = object.transform()->position();
  if (const auto* rt = dynamic_cast<const RectTransform*>(object.transform())) {
    const Rect r = rt->rect();
    // The rectangle lies around the pivot, so position() is not its centre: with pivot (0, 0) and
    // size 100 by 40 the centre is at local (50, 20).
    centre = rt->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.f});
  }
  const Camera* camera = nullptr;
  if (const Canvas* canvas = RootCanvasOf(object)) {
    switch (canvas->renderMode()) {
      case RenderMode::ScreenSpaceOverlay:
        break;
      case RenderMode::ScreenSpaceCamera:
        // If no camera is set this stays null, and the point is mapped as on an overlay canvas.
        camera = canvas->worldCamera().get();
        break;
      case RenderMode::WorldSpace:
        camera = canvas->worldCamera() ? canvas->worldCamera().get() : Camera::main().get();
        break;
    }
  } else {
    camera = Camera::main().get();
  }
  return RectTransform::WorldToScreenPoint(camera, centre);
}

}  // namespace eng
