#pragma once
// The event payloads and handler interfaces the UI components answer. The event system
// finds handlers by these interfaces and calls them (see EventDispatch.h); a component
// implements only those it needs.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;
class BaseRaycaster;
class EventSystem;

struct BaseEventData {
  BaseEventData() = default;
  explicit BaseEventData(EventSystem* eventSystem);
  virtual ~BaseEventData() = default;

  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }

  // The event system the event came from; absent for hand-made events.
  [[nodiscard]] EventSystem* eventSystem() const;
  // The event system's selected object (absent without one).
  [[nodiscard]] SceneObject* selectedObject() const;

 private:
  Ref<EventSystem> eventSystem_;
};

// One hit of a raycaster: the object, the raycaster that found it and what orders it among
// the hits of every raycaster (see EventSystem::RaycastAll).
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0.f;
  float index = 0.f;  // place among the hits of its raycaster's pass
  int depth = 0;      // draw depth of the graphic hit
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition{};
  Vector3 worldNormal{};
  Vector2 screenPosition{};
  int displayIndex = 0;

  [[nodiscard]] bool isValid() const { return static_cast<bool>(module) && static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }
};

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };

// One pointer (a finger or a mouse button) as the input module tracks it from frame to frame.
struct PointerEventData : BaseEventData {
  PointerEventData() = default;
  explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position{};  // screen pixels from the bottom-left
  Vector2 delta{};     // since the previous frame
  Vector2 pressPosition{};
  Vector2 scrollDelta{};
  int clickCount = 0;
  float clickTime = 0.f;  // unscaled seconds
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The objects the pointer is inside of (the enter chain).
  std::vector<Ref<SceneObject>> hovered;

  // The object that took the press. Setting another one remembers the previous as lastPress,
  // which the click count compares against.
  [[nodiscard]] const Ref<SceneObject>& pointerPress() const { return pointerPress_; }
  void SetPointerPress(const Ref<SceneObject>& value);
  [[nodiscard]] const Ref<SceneObject>& lastPress() const { return lastPress_; }

  [[nodiscard]] bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
  [[nodiscard]] bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.f; }

 private:
  Ref<SceneObject> pointerPress_;
  Ref<SceneObject> lastPress_;
};

enum class MoveDirection : int { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct AxisEventData : BaseEventData {
  AxisEventData() = default;
  explicit AxisEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}
  Vector2 moveVector{};
  MoveDirection moveDir = MoveDirection::None;
};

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
// Sent on press to the nearest drag handler, before any drag starts.
struct IInitializePotentialDragHandler : virtual IEventHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventHandler {
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// Sent up the hierarchy from the object under a released drag.
struct IDropHandler : virtual IEventHandler {
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventHandler {
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventHandler {
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// Sent every frame to the selected object.
struct IUpdateSelectedHandler : virtual IEventHandler {
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
struct IMoveHandler : virtual IEventHandler {
  virtual void OnMove(AxisEventData& eventData) = 0;
};
struct ISubmitHandler : virtual IEventHandler {
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
struct ICancelHandler : virtual IEventHandler {
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace eng
