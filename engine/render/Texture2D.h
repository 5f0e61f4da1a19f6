#pragma once
// A texture as a plain pixel array (recorded, never drawn) that tests can inspect. Pixels are
// row after row from the bottom-left corner. Writes outside the size are ignored and reads
// outside it give the clear colour, so a drawing helper cannot run past the image.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

class Texture2D {
 public:
  // A negative size counts as 0.
  Texture2D(int32_t width, int32_t height);

  [[nodiscard]] int32_t width() const { return width_; }
  [[nodiscard]] int32_t height() const { return height_; }

  void SetPixel(int32_t x, int32_t y, Color color);
  [[nodiscard]] Color GetPixel(int32_t x, int32_t y) const;
  // Fills every pixel.
  void Fill(Color color);
  [[nodiscard]] const std::vector<Color>& pixels() const { return pixels_; }

  // Hands the pixels to the graphics device; later writes are not uploaded until the next call.
  void Apply() {
    ++uploadCount_;
    dirty_ = false;
  }
  [[nodiscard]] bool isUploaded() const { return uploadCount_ > 0 && !dirty_; }
  [[nodiscard]] int32_t uploadCount() const { return uploadCount_; }

 private:
  [[nodiscard]] bool Inside(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Color> pixels_;
  int32_t uploadCount_ = 0;
  bool dirty_ = true;
};

}  // namespace eng
