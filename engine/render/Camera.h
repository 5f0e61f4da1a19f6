#pragma once
// eng::Camera: a view into the world (recorded, never drawn). It looks along its transform's
// forward axis (+z), up along its up axis. Units: metres and degrees; screen positions are
// pixels from the bottom-left corner of the camera's display, viewport positions 0..1 across
// the camera's rectangle, and the z of a screen or viewport point is the distance in front
// of the camera along its forward axis.
//
// A zero-sized screen or rectangle gives zero coordinates rather than NaN or infinity.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Camera final : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height, metres
  float fieldOfView = 60.f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;              // draw order: lower first
  Rect rect{0.f, 0.f, 1.f, 1.f};  // viewport rectangle on the display, 0..1
  int targetDisplay = 0;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.f};
  int cullingMask = -1;
  ENG_STORED(Camera, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth, rect,
             targetDisplay, backgroundColor, cullingMask)

  // The first enabled camera of an active object tagged "MainCamera" (creation order);
  // absent when there is none.
  [[nodiscard]] static Ref<Camera> main();
  // Every enabled camera of an active object, by depth, equal depths in creation order.
  [[nodiscard]] static std::vector<Ref<Camera>> allCameras();
  [[nodiscard]] static int allCamerasCount();

  // Width / height of the pixel rectangle unless set; 1 for a zero-sized one.
  [[nodiscard]] float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.f; }
  // The viewport rectangle in pixels of the target display.
  [[nodiscard]] Rect pixelRect() const;
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;

  [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
  [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point (perspective: away from the camera's position;
  // orthographic: along the forward axis).
  [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
  [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  // Half the view's height and width at `distance` in front of the camera.
  [[nodiscard]] float HalfHeightAt(float distance) const;
  float aspect_ = 0.f;
};

}  // namespace eng
