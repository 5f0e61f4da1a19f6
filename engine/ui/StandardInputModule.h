#pragma once
// eng::StandardInputModule: the standard pointer input module. Each frame (Process):
//   1. the update event to the selected object; when navigation events are on and it was not
//      used, a move event from the axes "Horizontal" / "Vertical"; when that was not used
//      either, submit and cancel from the buttons "Submit" / "Cancel";
//   2. the touches (ProcessTouchEvents); when there is no touch and a mouse is present, the
//      mouse (left, right and middle button).
// A pointer keeps one PointerEventData from press to release (by finger id; the mouse buttons
// as ids -1, -2, -3). A press sends exit / enter as needed, pointer-down up the hierarchy
// (the handler, or else the nearest click handler, takes the press) and the potential drag to
// the nearest drag handler; a release sends pointer-up to the press object, a click when the
// pointer is still over it and eligible, else a drop up the hierarchy when dragging, then end
// drag. Moving past the event system's drag threshold begins a drag; a drag of another object
// than the press object cancels the press (pointer-up, no click). Two presses of the same
// object within 0.3 s of unscaled time count as a double click (click count 2, and so on).
//
// Navigation repeat rule: a move event is sent when the stick leaves the centre or turns to
// another direction (a positive dot product with the last move counts as the same); held in
// the same direction, the next one follows after `repeatDelay` seconds, every further one
// after 1 / `inputActionsPerSecond` seconds (unscaled time). Back at the centre the count
// starts again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Touch.h"
#include "engine/ui/BaseInputModule.h"

namespace eng {

class StandardInputModule : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.f;
  float repeatDelay = 0.5f;
  ENG_STORED(StandardInputModule, BaseInputModule, horizontalAxis, verticalAxis, submitButton, cancelButton,
             inputActionsPerSecond, repeatDelay)

  void Process() override;
  // Every pointer leaves its enter chain (exit events), the pointers are forgotten and the
  // selection is cleared.
  void DeactivateModule() override;
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId) const override;

  // The pointer data of a live pointer; null when there is none.
  [[nodiscard]] PointerEventData* FindPointerData(int pointerId) const;

 protected:
  // Reads the engine's touches; true when there was at least one.
  virtual bool ProcessTouchEvents();
  // One touch of the frame: indirect touches are skipped; press and release, then the
  // pointer is forgotten when released, else moved and dragged.
  void ProcessTouch(const Touch& touch);
  // The press and release steps of one touch pointer (see above).
  virtual void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
  void ProcessMouseEvent();

  // The pointer data of `input`'s finger, made on first sight (which counts as a press),
  // updated with the touch's position and what lies under it.
  PointerEventData& GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
  // True when the data was made by this call.
  bool GetPointerData(int id, PointerEventData*& data, bool create);
  void RemovePointerData(const PointerEventData& data);
  void ProcessMove(PointerEventData& pointerEvent);
  void ProcessDrag(PointerEventData& pointerEvent);
  // Clears the selection when the press lands on another selectable than the selected one.
  void DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& pointerEvent);
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
  // What DeactivateModule does after the base step.
  void ClearSelection();

 private:
  enum class FramePress { Pressed, Released, PressedAndReleased, NotChanged };
  void ProcessMousePress(PointerEventData& pointerEvent, FramePress state);
  void ReleaseMouse(PointerEventData& pointerEvent, SceneObject* currentOverGo);
  // The press steps touch and mouse share.
  void PressSteps(PointerEventData& pointerEvent, SceneObject* currentOverGo);
  // The release steps they share: up, click or drop, end drag.
  void ReleaseSteps(PointerEventData& pointerEvent, SceneObject* currentOverGo);
  [[nodiscard]] static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                            bool useDragThreshold);

  std::vector<std::pair<int, std::unique_ptr<PointerEventData>>> pointerData_;
  // Records taken out of the table this frame (freed at the next Process).
  std::vector<std::unique_ptr<PointerEventData>> retired_;
  float prevActionTime_ = 0.f;
  Vector2 lastMoveVector_{};
  int consecutiveMoveCount_ = 0;
};

}  // namespace eng
