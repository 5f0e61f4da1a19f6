/*
 * Keeps pixels in one row-by-row array and marks the texture changed on each accepted write.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace eng {

// pixels_ is sized from the clamped members, so they must stay declared before it.
Texture2D::Texture2D(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color) {
  if (!Inside(x, y)) return;
  // With a width of 4, (1, 2) is index 2 * 4 + 1 = 9.
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
  dirty_ = true;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  if (!Inside(x, y)) return Color::clear;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::Fill(Color color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  dirty_ = true;
}

}  // namespace eng
