#pragma once
// One finger on the screen as the input snapshot reports it for a frame.
#include <cstdint>

#include "engine/math/Vector2.h"

namespace eng {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int32_t { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
  int32_t fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame, in pixels
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
  int32_t tapCount = 0;
  float deltaTime = 0.f;
  Vector2 rawPosition;
  float pressure = 0.f;
};

}  // namespace eng
