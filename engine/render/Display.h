#pragma once
// Displays: the screen the game runs on (display 0, the size of eng::Screen) and any further
// ones a test adds. Headless: the displays stand side by side in a row, display 0 at the left,
// each as wide as its system size, so a position on the desktop maps to one of them.
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class World;

class Display {
 public:
  struct Size {
    int renderingWidth = 0;
    int renderingHeight = 0;
    int systemWidth = 0;
    int systemHeight = 0;
  };

  // Display 0 always exists; 1 + the added ones.
  [[nodiscard]] static int count();
  // Sizes of display `index` (0 when there is no such display).
  [[nodiscard]] static Size Get(int index);
  [[nodiscard]] static int renderingWidth(int index) { return Get(index).renderingWidth; }
  [[nodiscard]] static int renderingHeight(int index) { return Get(index).renderingHeight; }
  [[nodiscard]] static int systemWidth(int index) { return Get(index).systemWidth; }
  [[nodiscard]] static int systemHeight(int index) { return Get(index).systemHeight; }
  // A position on the desktop (pixels from the bottom-left of display 0) as (x, y) on the
  // display it falls on and that display's index in z. Positions left of display 0 or right
  // of the last one belong to the nearest end display.
  [[nodiscard]] static Vector3 RelativeMouseAt(Vector3 position);

  // Test set-up: the displays after display 0 (removes the earlier ones).
  static void SetExtraDisplays(World& world, std::vector<Size> sizes);
};

}  // namespace eng
