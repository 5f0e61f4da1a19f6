/*
 * Keeps one list per world of the active, enabled cameras and converts points between world,
 * viewport and screen space. Activation and deactivation maintain the list, and the static lookups
 * read it from the current world, finding nothing when there is none. World and viewport points
 * convert through the view's half height at a distance, screen and viewport points through
 * pixelRect(); the world-to-screen and screen-to-world conversions chain the two.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Display.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

struct CameraList {
  std::vector<Camera*> cameras;  // active and enabled, by instance id (creation order)
};

CameraList* List() {
  World* w = World::Current();
  return w ? w->FindService<CameraList>() : nullptr;
}

float SafeDiv(float a, float b) { return b == 0.f ? 0.f : a / b; }

}  // namespace

void Camera::OnActivated() {
  auto& list = world().Service<CameraList>().cameras;
  // Inserting at the sorted place keeps the list in id order, so a camera that is switched off and
  // on again returns to its old position and main() does not depend on enabling order.
  auto at = std::lower_bound(list.begin(), list.end(), this, [](const Camera* a, const Camera* b) {
    return a->instanceId() < b->instanceId();
  });
  list.insert(at, this);
}

void Camera::OnDeactivated() {
  if (auto* l = world().FindService<CameraList>()) {
    l->cameras.erase(std::remove(l->cameras.begin(), l->cameras.end(), this), l->cameras.end());
  }
}

Ref<Camera> Camera::main() {
  if (CameraList* l = List()) {
    for (Camera* c : l->cameras) {
      if (c->IsAlive() && c->CompareTag("MainCamera")) return Ref<Camera>(c);
    }
  }
  return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
  std::vector<Ref<Camera>> out;
  if (CameraList* l = List()) {
    // Sorts a copy, because main() relies on the shared list staying in id order; the stable sort
    // then keeps that order among equal depths.
    std::vector<Camera*> sorted = l->cameras;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : sorted) {
      if (c->IsAlive()) out.emplace_back(c);
    }
  }
  return out;
}

int Camera::allCamerasCount() {
  CameraList* l = List();
  return l ? static_cast<int>(l->cameras.size()) : 0;
}

Rect Camera::pixelRect() const {
  const Display::Size d = Display::Get(targetDisplay);
  const auto w = static_cast<float>(d.renderingWidth);
  const auto h = static_cast<float>(d.renderingHeight);
  const float x0 = Mathf::Clamp01(rect.x);
  const float y0 = Mathf::Clamp01(rect.y);
  // The edges are clamped, not the width: a rect with x 0.5 and width 1 on a 1920 pixel wide
  // display has edges 0.5 and 1, giving x 960 and width 960.
  const float x1 = Mathf::Clamp01(rect.x + rect.width);
  const float y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  if (aspect_ > 0.f) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.f ? r.width / r.height : 1.f;
}

float Camera::HalfHeightAt(float distance) const {
  if (orthographic) return orthographicSize;
  // Half of a 60 degree view is 30 degrees, so at distance 10 this is 10 * tan(30 degrees), about
  // 5.77.
  return distance * Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* t = transform();
  const Vector3 v = Quaternion::Inverse(t->rotation()) * (world - t->position());
  // In perspective the half height is 0 at distance 0, where SafeDiv leaves both coordinates at
  // the centre, 0.5.
  const float halfH = HalfHeightAt(v.z);
  const float halfW = halfH * aspect();
  return {0.5f + SafeDiv(v.x, 2.f * halfW), 0.5f + SafeDiv(v.y, 2.f * halfH), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform* t = transform();
  const float halfH = HalfHeightAt(viewport.z);
  const float halfW = halfH * aspect();
  const Vector3 local{(viewport.x - 0.5f) * 2.f * halfW, (viewport.y - 0.5f) * 2.f * halfH, viewport.z};
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {SafeDiv(screen.x - r.x, r.width), SafeDiv(screen.y - r.y, r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform()->forward());
  // Perspective needs a nearClipPlane other than 0, as the direction is the offset from the camera
  // to the near-plane point.
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace eng
