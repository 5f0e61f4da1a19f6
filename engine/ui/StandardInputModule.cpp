/*
 * Turns the input state polled at each Process call into events sent to scene objects. Touch and
 * mouse each fill a PointerEventData record, with a raycast for what lies under the pointer, and
 * then share PressSteps, ReleaseSteps and ProcessDrag. The records in pointerData_ carry the
 * position, press object, drag object and click count from one frame to the next. A handler may
 * deactivate the module in the middle of a dispatch, so a record leaves the table by way of
 * retired_ and stays valid until the next Process.
 */
#include "engine/ui/StandardInputModule.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventDispatch.h"

namespace eng {

namespace {
constexpr float kDoubleClickTime = 0.3f;  // unscaled seconds between presses of one object
constexpr float kMoveDeadZone = 0.6f;
}  // namespace

// ---------------------------------------------------------------- pointer data

bool StandardInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
  for (auto& [key, value] : pointerData_) {
    if (key == id) {
      data = value.get();
      return false;
    }
  }
  // False only says that nothing was made here; the null in data tells the caller that there is no
  // record.
  if (!create) {
    data = nullptr;
    return false;
  }
  auto made = std::make_unique<PointerEventData>(eventSystem());
  made->pointerId = id;
  // Points at the heap object, not at the table entry, so it survives the move below and later
  // growth of the vector.
  data = made.get();
  pointerData_.emplace_back(id, std::move(made));
  return true;
}

PointerEventData* StandardInputModule::FindPointerData(int pointerId) const {
  for (const auto& [key, value] : pointerData_) {
    if (key == pointerId) return value.get();
  }
  return nullptr;
}

void StandardInputModule::RemovePointerData(const PointerEventData& data) {
  auto at = std::find_if(pointerData_.begin(), pointerData_.end(),
                         [&](const auto& entry) { return entry.second.get() == &data; });
  if (at == pointerData_.end()) return;
  // The caller may still hold a reference to the record, so ownership moves on instead of ending
  // here.
  retired_.push_back(std::move(at->second));
  pointerData_.erase(at);
}

PointerEventData& StandardInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                                bool& released) {
  PointerEventData* data = nullptr;
  const bool created = GetPointerData(input.fingerId, data, true);
  data->Reset();
  // Both flags can be true at once: a finger first seen in phase Ended gets its press and its
  // release in the same frame.
  pressed = created || input.phase == TouchPhase::Began;
  released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
  if (created) data->position = input.position;
  // Needs the old position, so it comes before the update below. From (100, 50) to (104, 53) the
  // delta is (4, 3); a press gives zero.
  data->delta = pressed ? Vector2::zero : input.position - data->position;
  data->position = input.position;
  data->button = PointerButton::Left;
  // A cancelled touch skips the raycast and drops the old hit, so its release does not act on what
  // lay under the finger before.
  if (input.phase == TouchPhase::Canceled) {
    data->pointerCurrentRaycast.Clear();
  } else if (EventSystem* es = eventSystem()) {
    es->RaycastAll(*data, raycastResultCache_);
    data->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
  }
  return *data;
}

// ---------------------------------------------------------------- frame

void StandardInputModule::Process() {
  retired_.clear();
  EventSystem* es = eventSystem();
  if (!es) return;
  bool usedEvent = SendUpdateEventToSelectedObject();
  if (es->sendNavigationEvents) {
    if (!usedEvent) usedEvent |= SendMoveEventToSelectedObject();
    if (!usedEvent) SendSubmitEventToSelectedObject();
  }
  if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
}

bool StandardInputModule::ProcessTouchEvents() {
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) ProcessTouch(Input::GetTouch(i));
  // Indirect touches count here although ProcessTouch skips them, so they too keep the mouse from
  // being processed this frame.
  return count > 0;
}

void StandardInputModule::ProcessTouch(const Touch& touch) {
  if (touch.type == TouchType::Indirect) return;
  bool pressed = false;
  bool released = false;
  PointerEventData& pointer = GetTouchPointerEventData(touch, pressed, released);
  ProcessTouchPress(pointer, pressed, released);
  // A handler may have deactivated the module, which forgets every pointer.
  if (FindPointerData(touch.fingerId) != &pointer) return;
  if (released) {
    RemovePointerData(pointer);
  } else {
    ProcessMove(pointer);
    ProcessDrag(pointer);
  }
}

void StandardInputModule::PressSteps(PointerEventData& pointerEvent, SceneObject* currentOverGo) {
  pointerEvent.eligibleForClick = true;
  pointerEvent.delta = Vector2::zero;
  pointerEvent.dragging = false;
  // Set before the potential-drag event at the end, so that its handler can turn the threshold off
  // for this press.
  pointerEvent.useDragThreshold = true;
  pointerEvent.pressPosition = pointerEvent.position;
  pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;
  const Ref<SceneObject> over(currentOverGo);
  // The old selection goes before pointer-down is sent, so a selection made by the down handler
  // stands.
  DeselectIfSelectionChanged(over.get(), pointerEvent);
  // Enter events come before pointer-down, so a control touched by a new finger already has the
  // pointer inside when it is pressed.
  if (pointerEvent.pointerEnter != over) {
    HandlePointerExitAndEnter(pointerEvent, over.get());
    pointerEvent.pointerEnter = over;
  }
  SceneObject* pressed =
      EventDispatch::ExecuteHierarchy(over, pointerEvent, &IPointerDownHandler::OnPointerDown);
  // ReleaseSteps clicks only when the press object is also the click handler, so an object that
  // handles clicks but not pointer-down has to take the press here.
  if (!pressed) pressed = EventDispatch::GetEventHandler<IPointerClickHandler>(over);
  const Ref<SceneObject> newPressed(pressed);
  const float time = Time::unscaledTime();
  // The time is compared with the previous press, not the first of the series. Presses of one
  // object at 1.0, 1.2, 1.4 and 1.8 s count 1, 2, 3 and then 1 again, as the last gap of 0.4 s is
  // too long.
  if (newPressed == pointerEvent.lastPress()) {
    pointerEvent.clickCount =
        time - pointerEvent.clickTime < kDoubleClickTime ? pointerEvent.clickCount + 1 : 1;
  } else {
    pointerEvent.clickCount = 1;
  }
  pointerEvent.clickTime = time;
  pointerEvent.SetPointerPress(newPressed);
  pointerEvent.rawPointerPress = over;
  // The drag target is fixed at the press; ProcessDrag keeps sending to it wherever the pointer
  // goes.
  pointerEvent.pointerDrag = EventDispatch::GetEventHandler<IDragHandler>(over);
  if (pointerEvent.pointerDrag)
    EventDispatch::Execute(pointerEvent.pointerDrag, pointerEvent,
                           &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void StandardInputModule::ReleaseSteps(PointerEventData& pointerEvent, SceneObject* currentOverGo) {
  const Ref<SceneObject> over(currentOverGo);
  EventDispatch::Execute(pointerEvent.pointerPress(), pointerEvent, &IPointerUpHandler::OnPointerUp);
  const Ref<SceneObject> clickHandler(EventDispatch::GetEventHandler<IPointerClickHandler>(over));
  // Compares handlers, not the raw objects hit: pressing one child of a button and releasing over
  // another still clicks when both lead to the same click handler.
  if (pointerEvent.pointerPress() && pointerEvent.pointerPress() == clickHandler &&
      pointerEvent.eligibleForClick) {
    EventDispatch::Execute(pointerEvent.pointerPress(), pointerEvent, &IPointerClickHandler::OnPointerClick);
  } else if (pointerEvent.pointerDrag && pointerEvent.dragging) {
    // The drop goes to what lies under the pointer, not to the dragged object, which the handler
    // can still read from pointerDrag.
    EventDispatch::ExecuteHierarchy(over, pointerEvent, &IDropHandler::OnDrop);
  }
  pointerEvent.eligibleForClick = false;
  pointerEvent.SetPointerPress(nullptr);
  pointerEvent.rawPointerPress = nullptr;
  if (pointerEvent.pointerDrag && pointerEvent.dragging)
    EventDispatch::Execute(pointerEvent.pointerDrag, pointerEvent, &IEndDragHandler::OnEndDrag);
  // Cleared only after OnEndDrag, so the drop and end-drag handlers still see the drag as running.
  pointerEvent.dragging = false;
  pointerEvent.pointerDrag = nullptr;
}

void StandardInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
  const Ref<SceneObject> over = pointerEvent.pointerCurrentRaycast.gameObject;
  if (pressed) PressSteps(pointerEvent, over.get());
  if (released) {
    ReleaseSteps(pointerEvent, over.get());
    // A lifted finger hovers over nothing, and ProcessTouch runs no ProcessMove after a release,
    // so the exit is sent here.
    EventDispatch::ExecuteHierarchy(pointerEvent.pointerEnter, pointerEvent,
                                    &IPointerExitHandler::OnPointerExit);
    pointerEvent.pointerEnter = nullptr;
  }
}

// ---------------------------------------------------------------- mouse

void StandardInputModule::ProcessMouseEvent() {
  PointerEventData* left = nullptr;
  const bool created = GetPointerData(kMouseLeftId, left, true);
  left->Reset();
  const Vector3 mouse = Input::mousePosition();
  const Vector2 position{mouse.x, mouse.y};
  // Without this the first delta would be a jump from the record's initial position to the mouse.
  if (created) left->position = position;
  left->delta = position - left->position;
  left->position = position;
  left->scrollDelta = Input::mouseScrollDelta();
  left->button = PointerButton::Left;
  if (EventSystem* es = eventSystem()) {
    es->RaycastAll(*left, raycastResultCache_);
    left->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
  }
  auto stateOf = [](int button) {
    const bool down = Input::GetMouseButtonDown(button);
    const bool up = Input::GetMouseButtonUp(button);
    // A button that went down and up within one frame needs its own state, or one half of a quick
    // click would be lost.
    if (down && up) return FramePress::PressedAndReleased;
    if (down) return FramePress::Pressed;
    if (up) return FramePress::Released;
    return FramePress::NotChanged;
  };
  // The left button also carries hover and scrolling.
  ProcessMousePress(*left, stateOf(0));
  if (!FindPointerData(kMouseLeftId)) return;  // the module was deactivated meanwhile
  ProcessMove(*left);
  ProcessDrag(*left);
  const int buttons[] = {kMouseRightId, kMouseMiddleId};
  for (int i = 0; i < 2; ++i) {
    PointerEventData* data = nullptr;
    GetPointerData(buttons[i], data, true);
    const PointerEventData& from = *FindPointerData(kMouseLeftId);
    data->position = from.position;
    data->delta = from.delta;
    data->scrollDelta = from.scrollDelta;
    data->pointerCurrentRaycast = from.pointerCurrentRaycast;
    // Hover is tracked by the left record alone. The other buttons borrow its enter object, so
    // PressSteps finds it unchanged while the pointer stays over the same object.
    data->pointerEnter = from.pointerEnter;
    data->button = i == 0 ? PointerButton::Right : PointerButton::Middle;
    data->Reset();
    // For i = 0 this reads button 1 into the right record, for i = 1 button 2 into the middle one.
    ProcessMousePress(*data, stateOf(i + 1));
    if (!FindPointerData(buttons[i])) return;
    ProcessDrag(*data);
  }
}

void StandardInputModule::ProcessMousePress(PointerEventData& pointerEvent, FramePress state) {
  // Read once before the press, so that a press and release in one frame act on the same object.
  const Ref<SceneObject> over = pointerEvent.pointerCurrentRaycast.gameObject;
  if (state == FramePress::Pressed || state == FramePress::PressedAndReleased)
    PressSteps(pointerEvent, over.get());
  if (state == FramePress::Released || state == FramePress::PressedAndReleased)
    ReleaseMouse(pointerEvent, over.get());
}

void StandardInputModule::ReleaseMouse(PointerEventData& pointerEvent, SceneObject* currentOverGo) {
  const Ref<SceneObject> over(currentOverGo);
  ReleaseSteps(pointerEvent, over.get());
  // This runs before the frame's ProcessMove, so pointerEnter may still name the object hovered
  // last frame. In that case everything is left before the new object is entered.
  if (over != pointerEvent.pointerEnter) {
    HandlePointerExitAndEnter(pointerEvent, nullptr);
    HandlePointerExitAndEnter(pointerEvent, over.get());
  }
}

// ---------------------------------------------------------------- move and drag

void StandardInputModule::ProcessMove(PointerEventData& pointerEvent) {
  HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject.get());
}

bool StandardInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                          bool useDragThreshold) {
  if (!useDragThreshold) return true;
  // Squared lengths avoid a root. With a threshold of 10, moving from (100, 100) to (106, 108)
  // gives 36 + 64 = 100, which just starts the drag.
  return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void StandardInputModule::ProcessDrag(PointerEventData& pointerEvent) {
  if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag) return;
  EventSystem* es = eventSystem();
  // Without an event system the threshold is 0, so the first movement starts the drag.
  const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 0.f;
  if (!pointerEvent.dragging && ShouldStartDrag(pointerEvent.pressPosition, pointerEvent.position, threshold,
                                                pointerEvent.useDragThreshold)) {
    EventDispatch::Execute(pointerEvent.pointerDrag, pointerEvent, &IBeginDragHandler::OnBeginDrag);
    pointerEvent.dragging = true;
  }
  if (!pointerEvent.dragging) return;
  // Dragging something else than what took the press cancels the press.
  if (pointerEvent.pointerPress() != pointerEvent.pointerDrag) {
    // A button inside a scroll view is such a case: the view takes the drag and the button is let
    // go. When one object has both roles, the press lives on and its release may still click.
    EventDispatch::Execute(pointerEvent.pointerPress(), pointerEvent, &IPointerUpHandler::OnPointerUp);
    pointerEvent.eligibleForClick = false;
    pointerEvent.SetPointerPress(nullptr);
    pointerEvent.rawPointerPress = nullptr;
  }
  EventDispatch::Execute(pointerEvent.pointerDrag, pointerEvent, &IDragHandler::OnDrag);
}

// ---------------------------------------------------------------- selection and navigation

void StandardInputModule::DeselectIfSelectionChanged(SceneObject* currentOverGo,
                                                     BaseEventData& pointerEvent) {
  EventSystem* es = eventSystem();
  if (!es) return;
  SceneObject* selectHandler = EventDispatch::GetEventHandler<ISelectHandler>(currentOverGo);
  // A press on a child of the selected control leads to that control and keeps the selection; a
  // press where no select handler is found clears it.
  if (selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &pointerEvent);
}

bool StandardInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es || !es->currentSelectedGameObject()) return false;
  BaseEventData& data = GetBaseEventData();
  EventDispatch::Execute(es->currentSelectedGameObject(), data, &IUpdateSelectedHandler::OnUpdateSelected);
  // A used event makes Process skip move, submit and cancel, so a control that handles the keys
  // itself keeps them from also navigating.
  return data.used;
}

bool StandardInputModule::SendMoveEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es) return false;
  const float time = Time::unscaledTime();
  const Vector2 movement{Input::GetAxisRaw(horizontalAxis), Input::GetAxisRaw(verticalAxis)};
  if (Mathf::Approximately(movement.x, 0.f) && Mathf::Approximately(movement.y, 0.f)) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  // From right (1, 0) to up-right (1, 1) the dot product is 1, so the repeat wait applies; from
  // right to up (0, 1) it is 0, and the move goes out at once.
  const bool similarDir = consecutiveMoveCount_ > 0 && Vector2::Dot(movement, lastMoveVector_) > 0.f;
  if (similarDir) {
    // With the default settings a held stick moves at 0, 0.5, 0.6 and 0.7 s, frame times
    // permitting. A rate of zero or less gives no wait after the second move, so it then repeats
    // every frame.
    const float wait = consecutiveMoveCount_ == 1
                           ? repeatDelay
                           : (inputActionsPerSecond > 0.f ? 1.f / inputActionsPerSecond : 0.f);
    if (time < prevActionTime_ + wait) return false;
  }
  AxisEventData& axis = GetAxisEventData(movement.x, movement.y, kMoveDeadZone);
  // A push too weak to give a direction also ends the series, so the next clear push is sent
  // without waiting.
  if (axis.moveDir == MoveDirection::None) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  if (SceneObject* selected = es->currentSelectedGameObject())
    EventDispatch::Execute(selected, axis, &IMoveHandler::OnMove);
  // A turn starts a new series: the count becomes 1 below, and the next move waits for repeatDelay
  // again. The count and time advance even when nothing is selected.
  if (!similarDir) consecutiveMoveCount_ = 0;
  ++consecutiveMoveCount_;
  prevActionTime_ = time;
  lastMoveVector_ = movement;
  return axis.used;
}

bool StandardInputModule::SendSubmitEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es || !es->currentSelectedGameObject()) return false;
  BaseEventData& data = GetBaseEventData();
  // Kept for both events, so cancel goes to the same object even if the submit handler changes the
  // selection.
  const Ref<SceneObject> selected(es->currentSelectedGameObject());
  if (Input::GetButtonDown(submitButton)) EventDispatch::Execute(selected, data, &ISubmitHandler::OnSubmit);
  if (Input::GetButtonDown(cancelButton)) EventDispatch::Execute(selected, data, &ICancelHandler::OnCancel);
  return data.used;
}

// ---------------------------------------------------------------- deactivation

void StandardInputModule::DeactivateModule() {
  BaseInputModule::DeactivateModule();
  ClearSelection();
}

void StandardInputModule::ClearSelection() {
  // Taken out first: exit handlers may reach the module again. The records stay alive until
  // the next Process, as a dispatch that led here may still be using one.
  auto pointers = std::move(pointerData_);
  // From here on FindPointerData returns null for the old ids, which is how ProcessTouch and
  // ProcessMouseEvent notice that they must stop.
  pointerData_.clear();
  for (auto& [id, data] : pointers) {
    HandlePointerExitAndEnter(*data, nullptr);
    retired_.push_back(std::move(data));
  }
  if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

bool StandardInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = FindPointerData(pointerId);
  // An id without a record, such as that of a lifted finger, gives false.
  return data && data->pointerEnter;
}

}  // namespace eng
