/*
 * Turns queued input events into a per-frame snapshot and serves it to game code through the
 * static Input calls. Methods such as PressKey or MoveTouch leave the snapshot alone and append to
 * pending_; BeginFrame ages the old snapshot and hands the due events to Apply in queue order.
 * Held state, mouse position and axes carry over between frames, while the down and up flags and
 * the scroll delta are cleared each time. Reads made before the next BeginFrame therefore do not
 * see newly queued events.
 */
#include "engine/platform/InputState.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformServices.h"

namespace eng {

namespace {
// Index 0 stands for keys outside the valid range. Apply ignores events for it, so its flags stay
// false and the getters can index the arrays without a check of their own.
size_t KeyIndex(KeyCode key) {
  const auto i = static_cast<int32_t>(key);
  if (i <= 0 || i >= static_cast<int32_t>(KeyCode::Count)) return 0;  // None: never pressed
  return static_cast<size_t>(i);
}
bool ValidButton(int button) { return button >= 0 && button < InputState::kMouseButtons; }
}  // namespace

void InputState::PressKey(KeyCode key) { Queue(Ev(Kind::KeyDown, static_cast<int32_t>(key))); }
void InputState::ReleaseKey(KeyCode key) { Queue(Ev(Kind::KeyUp, static_cast<int32_t>(key))); }
// The release waits one frame longer. Applied in the same BeginFrame, it would clear held_ again
// at once, and GetKey would not report the key.
void InputState::TapKey(KeyCode key) {
  Queue(Ev(Kind::KeyDown, static_cast<int32_t>(key)));
  Queue(Ev(Kind::KeyUp, static_cast<int32_t>(key)), 1);
}
void InputState::PressMouseButton(int button) { Queue(Ev(Kind::MouseDown, button)); }
void InputState::ReleaseMouseButton(int button) { Queue(Ev(Kind::MouseUp, button)); }
void InputState::ClickMouseButton(int button) {
  Queue(Ev(Kind::MouseDown, button));
  Queue(Ev(Kind::MouseUp, button), 1);
}
void InputState::SetMousePosition(Vector2 position) { Queue(Ev(Kind::MouseMove, 0, position)); }
void InputState::SetMouseScrollDelta(Vector2 delta) { Queue(Ev(Kind::Scroll, 0, delta)); }
void InputState::BeginTouch(int32_t fingerId, Vector2 position) {
  Queue(Ev(Kind::TouchBegin, fingerId, position));
}
void InputState::MoveTouch(int32_t fingerId, Vector2 position) {
  Queue(Ev(Kind::TouchMove, fingerId, position));
}
void InputState::EndTouch(int32_t fingerId) { Queue(Ev(Kind::TouchEnd, fingerId)); }
void InputState::CancelTouch(int32_t fingerId) { Queue(Ev(Kind::TouchCancel, fingerId)); }
void InputState::TapTouch(int32_t fingerId, Vector2 position) {
  Queue(Ev(Kind::TouchBegin, fingerId, position));
  Queue(Ev(Kind::TouchEnd, fingerId), 1);
}
void InputState::SetAxis(std::string_view name, float value) {
  // The name is copied because the event outlives the caller's string_view.
  Queue(Ev(Kind::Axis, 0, Vector2::zero, std::string(name), value));
}

// The mouse, touch and keyboard presence flags also return to true, their default.
void InputState::Reset() { *this = InputState(); }

// The pointer goes stale once touches_ gains or loses an element, so it must not be kept.
Touch* InputState::FindTouch(int32_t fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  scrollDelta_ = Vector2::zero;
  // Ended and canceled touches are dropped here, not in Apply, so readers see the final phase for
  // one whole frame.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero;
  }
  // For a TapKey queued before frame 1, the press has framesAhead 0 and is applied in frame 1,
  // while the release goes from 1 to 0 and is applied in frame 2.
  std::deque<Pending> later;
  std::vector<Event> now;
  for (auto& p : pending_) {
    if (p.framesAhead == 0)
      now.push_back(std::move(p.event));
    else
      later.push_back({p.framesAhead - 1, std::move(p.event)});
  }
  pending_ = std::move(later);
  for (const auto& e : now) Apply(e);
}

void InputState::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::KeyDown: {
      const size_t k = KeyIndex(static_cast<KeyCode>(e.code));
      if (k == 0) return;
      // Only a change from released to held raises the flag; a repeated press of a held key does
      // not.
      if (!held_[k]) down_[k] = true;
      held_[k] = true;
      return;
    }
    case Kind::KeyUp: {
      const size_t k = KeyIndex(static_cast<KeyCode>(e.code));
      // A release without a press is ignored. A press and release applied in the same frame leave
      // both down_ and up_ set and held_ false.
      if (k == 0 || !held_[k]) return;
      held_[k] = false;
      up_[k] = true;
      return;
    }
    case Kind::MouseDown:
      if (!ValidButton(e.code)) return;
      if (!mouseHeld_[static_cast<size_t>(e.code)]) mouseDown_[static_cast<size_t>(e.code)] = true;
      mouseHeld_[static_cast<size_t>(e.code)] = true;
      return;
    case Kind::MouseUp:
      if (!ValidButton(e.code) || !mouseHeld_[static_cast<size_t>(e.code)]) return;
      mouseHeld_[static_cast<size_t>(e.code)] = false;
      mouseUp_[static_cast<size_t>(e.code)] = true;
      return;
    case Kind::MouseMove:
      mousePosition_ = e.position;
      return;
    case Kind::Scroll:
      // Replaces rather than adds: of two scroll events in one frame, the later one counts.
      scrollDelta_ = e.position;
      return;
    case Kind::TouchBegin: {
      // A finger id becomes free in the frame after its touch ended, when BeginFrame has removed
      // the old entry.
      if (FindTouch(e.code) != nullptr) {
        Log::Warning("Input: finger " + std::to_string(e.code) + " is already down");
        return;
      }
      Touch t;
      t.fingerId = e.code;
      t.position = e.position;
      t.rawPosition = e.position;
      t.phase = TouchPhase::Began;
      t.tapCount = 1;
      t.pressure = 1.f;
      touches_.push_back(t);
      return;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.code);
      if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        Log::Warning("Input: finger " + std::to_string(e.code) + " is not down");
        return;
      }
      // Sums all moves of the frame and must run before position changes. From x = 10, moves to 14
      // and then 20 add 4 and 6, giving a delta of 10.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // Began outlasts a move in the same frame, so that readers do not miss the start of the
      // touch.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.code);
      if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        Log::Warning("Input: finger " + std::to_string(e.code) + " is not down");
        return;
      }
      // The entry stays in touches_, and in touchCount, until the next BeginFrame.
      t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      return;
    }
    case Kind::Axis:
      axes_.insert_or_assign(e.name, e.value);
      return;
  }
}

bool InputState::GetKey(KeyCode key) const { return held_[KeyIndex(key)]; }
bool InputState::GetKeyDown(KeyCode key) const { return down_[KeyIndex(key)]; }
bool InputState::GetKeyUp(KeyCode key) const { return up_[KeyIndex(key)]; }
// Mouse buttons count as keys here, touches do not.
bool InputState::anyKey() const {
  return std::find(held_.begin(), held_.end(), true) != held_.end() ||
         std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end();
}
bool InputState::anyKeyDown() const {
  return std::find(down_.begin(), down_.end(), true) != down_.end() ||
         std::find(mouseDown_.begin(), mouseDown_.end(), true) != mouseDown_.end();
}
bool InputState::GetMouseButton(int b) const { return ValidButton(b) && mouseHeld_[static_cast<size_t>(b)]; }
bool InputState::GetMouseButtonDown(int b) const {
  return ValidButton(b) && mouseDown_[static_cast<size_t>(b)];
}
bool InputState::GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[static_cast<size_t>(b)]; }

const Touch& InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) throw IndexOutOfRange("Index out of bounds.");
  return touches_[static_cast<size_t>(index)];
}

float InputState::GetAxis(std::string_view name) const {
  // The map's std::less<> comparator lets the string_view be looked up without building a
  // std::string.
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second;
}

// ---- Input facade ----

namespace {
// Looked up anew on each call, so the reads follow a change of the current services.
const InputState& State() { return PlatformServices::Current().input(); }
}  // namespace

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::anyKey() { return State().anyKey(); }
bool Input::keyboardPresent() { return State().keyboardPresent(); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
Vector3 Input::mousePosition() { return State().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return State().mouseScrollDelta(); }
bool Input::mousePresent() { return State().mousePresent(); }
bool Input::touchSupported() { return State().touchSupported(); }
int Input::touchCount() { return State().touchCount(); }
// Returns a copy, which stays valid after BeginFrame changes the list.
Touch Input::GetTouch(int index) { return State().GetTouch(index); }
std::vector<Touch> Input::touches() { return State().touches(); }
float Input::GetAxis(std::string_view name) { return State().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }

}  // namespace eng
