#pragma once
// On-screen joysticks: a background rectangle (the pad) and a handle (the knob). A press or a
// drag reads the pointer against the pad's centre: the input is the offset over the pad's
// half size (in screen pixels, so times the canvas's scale factor), zero within the dead
// zone, cut to length 1 beyond the pad's edge, and limited to one axis when asked. The knob
// sits at input × half size × handle range. Releasing the pointer puts the input and the
// knob back to zero.
//   FixedJoystick     the pad stays where it is.
//   FloatingJoystick  the pad is hidden until a press, which shows it under the pointer.
//   DynamicJoystick   as floating, and the pad follows a pointer that runs further than
//                     `moveThreshold` pad radii away.
#include "engine/meta/TypeOf.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class Canvas;

class Joystick : public UiBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  float handleRange = 1.f;  // clamped to 0 or more
  float deadZone = 0.f;     // clamped to 0 or more
  AxisOptions axisOptions = AxisOptions::Both;
  ENG_STORED(Joystick, UiBehaviour, background, handle, handleRange, deadZone, axisOptions)

  // -1..1 each.
  [[nodiscard]] float Horizontal() const { return input_.x; }
  [[nodiscard]] float Vertical() const { return input_.y; }
  [[nodiscard]] Vector2 Direction() const { return input_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  Joystick() = default;

  // Turns the raw input into the stored one; `radius` is the pad's half size.
  virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* camera);
  // The pad's anchored position that puts its centre under a screen point.
  [[nodiscard]] Vector2 ScreenPointToAnchoredPosition(Vector2 screenPosition) const;
  // The camera the joystick's canvas is seen through (null on an overlay canvas).
  [[nodiscard]] Camera* CanvasCamera() const;
  void SetBackgroundShown(bool shown);

  void OnActivated() override;

 private:
  Vector2 input_{};
};

ENG_ENUM(Joystick::AxisOptions, "AxisOptions", Both, Horizontal, Vertical)

class FixedJoystick final : public Joystick {};

class FloatingJoystick : public Joystick {
 public:
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void OnStarted() override { SetBackgroundShown(false); }
};

class DynamicJoystick final : public FloatingJoystick {
 public:
  float moveThreshold = 1.f;  // pad radii; clamped to 0 or more
  ENG_STORED(DynamicJoystick, FloatingJoystick, moveThreshold)

 protected:
  void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* camera) override;
};

}  // namespace eng
