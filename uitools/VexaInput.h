#pragma once
// VexaInput: the input the shared input module reads, with an injectable tap and mouse press.
// A simulated tap is asked for in one frame, goes down in the next (a touch with finger id 0
// at a random point of the screen) and comes up in the frame after; in every other frame,
// the frame of the request included, the engine's touches are read.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/platform/Touch.h"

namespace vexa {

struct VexaInput {
  // Frame numbers; 0 is none.
  static inline int32_t simulateNextMouseButtonDownFrame = 0;
  static inline int32_t simulateNextTouchPressFrame = 0;
  static inline int32_t simulateNextTouchReleaseFrame = 0;
  static inline eng::Vector2 simulatedTouchPoint{};  // screen pixels

  // 1 in the press and the release frame of a simulated tap; else the engine's count.
  [[nodiscard]] static int touchCount();
  // The simulated touch in its press frame (phase began; it also fixes the release frame)
  // and its release frame (phase ended); otherwise the engine's touch `index`, or an
  // all-zero touch when there is none.
  [[nodiscard]] static eng::Touch GetTouch(int index);
  // True once, from the frame of SimulateMouseButtonDown up to its next frame; else the
  // engine's answer for the button.
  [[nodiscard]] static bool GetMouseButtonDown(int index);
  // The engine's mouse presence.
  [[nodiscard]] static bool mousePresent();
  static void SimulateTouchClick();
  static void SimulateMouseButtonDown();

  static void ResetForTests();
};

}  // namespace vexa
