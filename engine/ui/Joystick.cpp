/*
 * Turns pointer events into a stored input vector and a knob position. A press is handled as a
 * drag: OnDrag stores the raw input, lets the virtual HandleInput correct it, and only then places
 * the knob from the stored value. The floating pad is moved and shown before that reading, and the
 * dynamic one shifts its pad from within HandleInput.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace eng {

Camera* Joystick::CanvasCamera() const {
  Ref<Canvas> canvas = Canvas::FindNearest(transform());
  return canvas ? canvas->viewCamera() : nullptr;
}

void Joystick::SetBackgroundShown(bool shown) {
  if (background) background->sceneObject()->SetActive(shown);
}

void Joystick::OnActivated() { input_ = Vector2::zero; }

void Joystick::OnPointerDown(PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(PointerEventData& eventData) {
  if (!background) return;
  Ref<Canvas> canvas = Canvas::FindNearest(transform());
  if (!canvas) return;
  const Camera* camera = canvas->viewCamera();
  const Vector2 centre = RectTransform::WorldToScreenPoint(camera, background->position());
  const Vector2 radius = background->sizeDelta() * 0.5f;
  const float scale = canvas->scaleFactor();
  // With a pad 200 units wide and a scale factor of 2, the half size of 100 units spans 200
  // pixels, so a pointer 100 pixels right of the centre gives 0.5.
  const Vector2 extent{radius.x * scale, radius.y * scale};
  Vector2 input = eventData.position - centre;
  input = {extent.x != 0.f ? input.x / extent.x : 0.f, extent.y != 0.f ? input.y / extent.y : 0.f};
  if (axisOptions == AxisOptions::Horizontal) input.y = 0.f;
  if (axisOptions == AxisOptions::Vertical) input.x = 0.f;
  // Stored before the call because HandleInput overwrites it only inside the dead zone or beyond
  // length 1; anything between keeps this raw value.
  input_ = input;
  HandleInput(input.magnitude(), input.normalized(), radius, camera);
  if (handle) {
    const float range = std::max(0.f, handleRange);
    handle->SetAnchoredPosition({input_.x * radius.x * range, input_.y * radius.y * range});
  }
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* camera) {
  (void)radius;
  (void)camera;
  if (magnitude > std::max(0.f, deadZone)) {
    if (magnitude > 1.f) input_ = normalised;
  } else {
    input_ = Vector2::zero;
  }
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
  (void)eventData;
  input_ = Vector2::zero;
  if (handle) handle->SetAnchoredPosition(Vector2::zero);
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
  const RectTransform* base = rectTransform();
  if (!base || !background) return Vector2::zero;
  Vector2 local;
  if (!base->ScreenPointToLocalPoint(screenPosition, CanvasCamera(), local)) return Vector2::zero;
  // The point from the anchor reference of the pad, which sits at its anchors in this rectangle.
  const Rect r = base->rect();
  const Vector2 anchor = background->anchorMin();
  // For a rectangle from x -400 to 400 and an anchor of 0.25 the reference is -200, so a local x
  // of -150 gives 50. Only the minimum anchor is read, so the pad's two anchors must coincide.
  return {local.x - (r.x + anchor.x * r.width), local.y - (r.y + anchor.y * r.height)};
}

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
  // The pad moves first because the base handler measures the press from the pad's position.
  if (background) background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
  SetBackgroundShown(true);
  Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(PointerEventData& eventData) {
  SetBackgroundShown(false);
  Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* camera) {
  const float threshold = std::max(0.f, moveThreshold);
  if (magnitude > threshold && background) {
    // At magnitude 1.5, threshold 1 and radius 100 the pad moves 50 units towards the pointer.
    // This event's input still uses the old distance; the next drag measures from the moved pad.
    const float excess = magnitude - threshold;
    const Vector2 difference{normalised.x * excess * radius.x, normalised.y * excess * radius.y};
    background->SetAnchoredPosition(background->anchoredPosition() + difference);
  }
  Joystick::HandleInput(magnitude, normalised, radius, camera);
}

}  // namespace eng
