#include "engine/render/Texture2D.h"

#include "engine/core/Exceptions.h"

namespace eng {

Texture2D::Texture2D(int width, int height) {
  if (width < 0) throw ArgumentOutOfRange("width");
  if (height < 0) throw ArgumentOutOfRange("height");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color::white);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

}  // namespace eng
