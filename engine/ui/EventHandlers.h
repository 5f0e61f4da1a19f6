/*
 * Defines the data that travels with a UI event and one interface per kind of event. The sender
 * fills a payload and passes it by reference, so what one handler changes is visible to the next
 * handler and to the sender. Dispatch finds handlers with dynamic_cast, so inheriting an interface
 * is all the registration a component needs.
 */
#pragma once
// The event payloads and handler interfaces the UI components answer. The event system
// finds handlers by these interfaces and calls them; a component implements only those it
// needs.
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;

struct BaseEventData {
  virtual ~BaseEventData() = default;
  // Only a mark for whoever reads it: EventDispatch::Execute does not test it and goes on to the
  // remaining handlers.
  bool used = false;
  void Use() { used = true; }
};

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData : BaseEventData {
  // The same default id that EventSystem::IsPointerOverGameObject uses.
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position{};  // screen pixels from the bottom-left
  Vector2 delta{};
  Vector2 pressPosition{};
  int clickCount = 0;
  float clickTime = 0.f;  // unscaled seconds
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> pointerDrag;
};

enum class MoveDirection : int { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct AxisEventData : BaseEventData {
  Vector2 moveVector{};
  // Stays None until the sender sets a direction.
  MoveDirection moveDir = MoveDirection::None;
};

// The interfaces inherit this virtually, so a component that implements several of them has one
// IEventHandler base and converts to it without ambiguity.
struct IEventHandler {
  virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventHandler {
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventHandler {
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
struct ISubmitHandler : virtual IEventHandler {
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
struct IMoveHandler : virtual IEventHandler {
  virtual void OnMove(AxisEventData& eventData) = 0;
};

}  // namespace eng
