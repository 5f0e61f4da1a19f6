#pragma once
// The input snapshot of one world. Tests (and the platform layer) queue events; they become
// visible together at the next BeginFrame, which the world calls once per frame before any
// step runs. "Down" and "up" states last for the one frame in which the change became visible.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Touch.h"

namespace eng {

class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  // ---- scripting: takes effect at the next BeginFrame ----
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Pressed at the next frame, released at the one after.
  void TapKey(KeyCode key);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void ClickMouseButton(int button);
  void SetMousePosition(Vector2 position);
  void SetMouseScrollDelta(Vector2 delta);
  void BeginTouch(int32_t fingerId, Vector2 position);
  void MoveTouch(int32_t fingerId, Vector2 position);
  void EndTouch(int32_t fingerId);
  void CancelTouch(int32_t fingerId);
  // Began at the next frame, ended at the one after, at the same position.
  void TapTouch(int32_t fingerId, Vector2 position);
  // Held until set again.
  void SetAxis(std::string_view name, float value);
  void SetMousePresent(bool present) { mousePresent_ = present; }
  void SetTouchSupported(bool supported) { touchSupported_ = supported; }
  // Whether the input system has a current keyboard device (the back key arrives on it as
  // Escape). Present by default.
  void SetKeyboardPresent(bool present) { keyboardPresent_ = present; }
  // Forgets the snapshot and everything queued.
  void Reset();

  // Ages the previous frame's snapshot, then applies the queued events in order.
  void BeginFrame();

  // ---- reads ----
  [[nodiscard]] bool GetKey(KeyCode key) const;
  [[nodiscard]] bool GetKeyDown(KeyCode key) const;
  [[nodiscard]] bool GetKeyUp(KeyCode key) const;
  [[nodiscard]] bool anyKey() const;
  [[nodiscard]] bool anyKeyDown() const;
  // Buttons 0 (left), 1 (right), 2 (middle); others read false.
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  [[nodiscard]] Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0.f}; }
  [[nodiscard]] Vector2 mouseScrollDelta() const { return scrollDelta_; }
  [[nodiscard]] bool mousePresent() const { return mousePresent_; }
  [[nodiscard]] bool touchSupported() const { return touchSupported_; }
  [[nodiscard]] bool keyboardPresent() const { return keyboardPresent_; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws IndexOutOfRange outside 0..touchCount-1.
  [[nodiscard]] const Touch& GetTouch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  // 0 for an axis never set.
  [[nodiscard]] float GetAxis(std::string_view name) const;
  [[nodiscard]] float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

 private:
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    Scroll,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Axis
  };
  struct Event {
    Kind kind;
    int32_t code = 0;  // key, button or finger
    Vector2 position;
    std::string name;
    float value = 0.f;
  };
  static Event Ev(Kind kind, int32_t code = 0, Vector2 position = Vector2::zero, std::string name = {},
                  float value = 0.f) {
    return Event{kind, code, position, std::move(name), value};
  }
  struct Pending {
    int framesAhead;  // 0: at the next BeginFrame
    Event event;
  };
  static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

  void Queue(Event e, int framesAhead = 0) { pending_.push_back({framesAhead, std::move(e)}); }
  void Apply(const Event& e);
  Touch* FindTouch(int32_t fingerId);

  std::deque<Pending> pending_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  std::array<bool, kMouseButtons> mouseUp_{};
  Vector2 mousePosition_;
  Vector2 scrollDelta_;
  std::vector<Touch> touches_;
  std::map<std::string, float, std::less<>> axes_;
  bool mousePresent_ = true;
  bool touchSupported_ = true;
  bool keyboardPresent_ = true;
};

}  // namespace eng
