#pragma once
// eng::Texture2D: a picture of width × height colour pixels in memory (recorded, never drawn).
// Pixel (0, 0) is the bottom-left one; reads and writes outside the picture are ignored (a
// read gives clear).
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  std::string name;

  [[nodiscard]] Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Uploads the pixels; headless, it only counts the uploads.
  void Apply() { ++applyCount_; }
  [[nodiscard]] int applyCount() const { return applyCount_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
  int applyCount_ = 0;
};

}  // namespace eng
