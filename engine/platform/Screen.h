#pragma once
// The screen for game code, through the current world's ScreenState.
#include <vector>

#include "engine/platform/ScreenState.h"

namespace eng {

struct Screen {
  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
  [[nodiscard]] static float dpi();
  [[nodiscard]] static const std::vector<Resolution>& resolutions();
  [[nodiscard]] static Resolution currentResolution();
  [[nodiscard]] static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace eng
