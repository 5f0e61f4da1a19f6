/*
 * Finds the graphics of one canvas under a pointer and appends them as hits, greatest depth first.
 * Raycast settles the camera and display, maps the pointer to a point on that display, filters the
 * canvas's registered graphics with GraphicHit, sorts the survivors and passes each to AppendHit.
 * AppendHit can still reject a graphic that is turned away or has no valid distance.
 * EventSystem::RaycastAll then merges these hits with those of other raycasters.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Graphic.h"

namespace eng {

// True when the pointer is on the given display and inside its view; point receives the position
// there. Without a camera, x = 960 on a width of 1920 normalises to 0.5 and passes, while 1921
// gives more than 1 and fails. The edges 0 and 1 count as inside.
bool GraphicRaycaster::PointerOnDisplay(Vector2 position, int display, const Camera* camera, Vector2& point) {
  const Vector3 relative = Display::RelativeMouseAt({position.x, position.y, 0.f});
  // The z of the relative position carries the display index.
  const int index = static_cast<int>(relative.z);
  if (index != display) return false;
  point = index == 0 ? position : Vector2{relative.x, relative.y};
  Vector2 normalised;
  if (!camera) {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (display > 0 && display < Display::count()) {
      w = static_cast<float>(Display::systemWidth(display));
      h = static_cast<float>(Display::systemHeight(display));
    }
    // A zero size gives 0 instead of a division by zero.
    normalised = {w != 0.f ? point.x / w : 0.f, h != 0.f ? point.y / h : 0.f};
  } else {
    const Vector3 v = camera->ScreenToViewportPoint({point.x, point.y, 0.f});
    normalised = {v.x, v.y};
  }
  return normalised.x >= 0.f && normalised.x <= 1.f && normalised.y >= 0.f && normalised.y <= 1.f;
}

// Null means that hits are tested in screen space. A camera-mode canvas without a camera is
// treated like an overlay; the remaining mode falls back to the main camera. The mode is read from
// the canvas itself, but the camera from its root.
Camera* GraphicRaycaster::EventCameraFor(const Canvas& canvas) {
  const RenderMode mode = canvas.renderMode();
  const Canvas* root = canvas.rootCanvas();
  if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* own = root->worldCamera().get();
  if (mode == RenderMode::ScreenSpaceCamera && !own) return nullptr;
  return own ? own : Camera::main().get();
}

bool GraphicRaycaster::FacesViewer(const Transform& transform, const Camera* camera) {
  const Vector3 dir = transform.rotation() * Vector3::forward;
  const Vector3 viewer = camera ? camera->transform()->rotation() * Vector3::forward : Vector3::forward;
  // A graphic turned exactly edge-on gives 0 and does not count as facing.
  return Vector3::Dot(viewer, dir) > 0.f;
}

bool GraphicRaycaster::HitDistance(const Canvas& canvas, const Camera* camera, const Ray& ray,
                                   const Transform& transform, float& distance) {
  if (!camera || canvas.renderMode() == RenderMode::ScreenSpaceOverlay) {
    distance = 0.f;
    return true;
  }
  const Vector3 forward = transform.forward();
  // Where the ray meets the object's plane. With forward and ray direction (0, 0, 1), the object
  // at z = 10 and the origin at z = 0, the distance is 10 / 1 = 10.
  distance = Vector3::Dot(forward, transform.position() - ray.origin) / Vector3::Dot(forward, ray.direction);
  // A negative distance lies behind the origin. A ray parallel to the plane divides by zero, and
  // the resulting infinity or NaN fails these comparisons too.
  return distance >= 0.f && distance < std::numeric_limits<float>::max();
}

// Returns null when the object is rejected. Otherwise the pointer goes into results and holds only
// until the next append.
RaycastResult* GraphicRaycaster::AppendHit(BaseRaycaster& module, const Canvas& canvas, const Camera* camera,
                                           const Ray& ray, bool ignoreReversed, SceneObject& object,
                                           int depth, Vector2 point, std::vector<RaycastResult>& results) {
  const Transform& t = *object.transform();
  if (ignoreReversed && !FacesViewer(t, camera)) return nullptr;
  float distance = 0.f;
  if (!HitDistance(canvas, camera, ray, t, distance)) return nullptr;
  RaycastResult& r = results.emplace_back();
  r.gameObject = &object;
  r.module = &module;
  r.distance = distance;
  r.screenPosition = point;
  // Counts all hits in the shared list, including those of raycasters that ran earlier.
  r.index = static_cast<float>(results.size() - 1);
  r.depth = depth;
  r.sortingLayer = canvas.sortingLayerID();
  r.sortingOrder = canvas.sortingOrder();
  return &r;
}

bool GraphicRaycaster::GraphicHit(const Graphic& graphic, const Camera* camera, Vector2 point) {
  const CanvasRenderer* renderer = graphic.canvasRenderer();
  // A depth of -1 means not drawn, so an invisible graphic cannot block the pointer.
  if (!renderer || renderer->cull() || graphic.depth() == -1) return false;
  const RectTransform* rt = graphic.rectTransform();
  if (!rt || !rt->ContainsScreenPoint(point, camera)) return false;
  // Tests the depth of the object's position, not of the point hit.
  if (camera && camera->WorldToScreenPoint(rt->position()).z > camera->farClipPlane) return false;
  return graphic.Raycast(point, camera);
}

Camera* GraphicRaycaster::eventCamera() {
  if (!canvas_) canvas_ = GetComponent<Canvas>();
  return canvas_ ? EventCameraFor(*canvas_) : nullptr;
}

int GraphicRaycaster::sortOrderPriority() {
  if (!canvas_) canvas_ = GetComponent<Canvas>();
  // Only overlay canvases use their own order here; the others take the base class priority.
  if (canvas_ && canvas_->renderMode() == RenderMode::ScreenSpaceOverlay) return canvas_->sortingOrder();
  return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() {
  if (!canvas_) canvas_ = GetComponent<Canvas>();
  if (canvas_ && canvas_->renderMode() == RenderMode::ScreenSpaceOverlay)
    return canvas_->rootCanvas()->renderOrder();
  return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) {
  if (!canvas_) canvas_ = GetComponent<Canvas>();
  Canvas* canvas = canvas_.get();
  if (!canvas) return;
  const std::vector<Graphic*>& graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
  if (graphics.empty()) return;
  Camera* camera = eventCamera();
  // Without a camera the canvas names the display; otherwise the camera does.
  const int display = !camera || canvas->renderMode() == RenderMode::ScreenSpaceOverlay
                          ? canvas->targetDisplay()
                          : camera->targetDisplay;
  Vector2 point;
  if (!PointerOnDisplay(eventData.position, display, camera, point)) return;
  const Ray ray = camera ? camera->ScreenPointToRay({point.x, point.y, 0.f}) : Ray();

  // A member list reused between calls to save allocations. It holds raw pointers, so it is
  // emptied again at the end.
  sorted_.clear();
  for (Graphic* g : graphics) {
    if (g->raycastTarget() && GraphicHit(*g, camera, point)) sorted_.push_back(g);
  }
  // Deepest first; an insertion sort keeps equal depths in list order and needs no buffer.
  for (size_t i = 1; i < sorted_.size(); ++i) {
    // The strict comparison leaves equal depths in registration order.
    for (size_t j = i; j > 0 && sorted_[j]->depth() > sorted_[j - 1]->depth(); --j)
      std::swap(sorted_[j], sorted_[j - 1]);
  }
  for (Graphic* g : sorted_) {
    RaycastResult* r = AppendHit(*this, *canvas, camera, ray, ignoreReversedGraphics, *g->sceneObject(),
                                 g->depth(), point, resultAppendList);
    if (!r) continue;
    r->displayIndex = display;
    // For overlays the distance is 0, so this is just the ray origin.
    r->worldPosition = ray.origin + ray.direction * r->distance;
    r->worldNormal = -g->transform()->forward();
  }
  sorted_.clear();
}

}  // namespace eng
