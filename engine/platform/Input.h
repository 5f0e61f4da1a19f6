#pragma once
// Input for game code: the current world's snapshot for this frame.
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Touch.h"

namespace eng {

struct Input {
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  [[nodiscard]] static bool anyKey();
  [[nodiscard]] static bool anyKeyDown();
  // Whether a keyboard device is there at all; without one no key reads as held.
  [[nodiscard]] static bool keyboardPresent();
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  [[nodiscard]] static Vector3 mousePosition();
  [[nodiscard]] static Vector2 mouseScrollDelta();
  [[nodiscard]] static bool mousePresent();
  [[nodiscard]] static bool touchSupported();
  [[nodiscard]] static int touchCount();
  [[nodiscard]] static Touch GetTouch(int index);
  [[nodiscard]] static std::vector<Touch> touches();
  [[nodiscard]] static float GetAxis(std::string_view name);
  [[nodiscard]] static float GetAxisRaw(std::string_view name);
};

}  // namespace eng
