/*
 * Answers size queries by index, with display 0 read live from the current world's screen and the
 * others from a list kept in that world. Without a current world, display 0 still counts but has
 * zero size.
 */
#include "engine/render/Display.h"

#include "engine/platform/Screen.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
struct DisplayList {
  std::vector<Display::Size> extra;
};

const std::vector<Display::Size>* Extra() {
  World* w = World::Current();
  if (!w) return nullptr;
  DisplayList* list = w->FindService<DisplayList>();
  return list ? &list->extra : nullptr;
}
}  // namespace

int Display::count() {
  const auto* extra = Extra();
  return 1 + (extra ? static_cast<int>(extra->size()) : 0);
}

Display::Size Display::Get(int index) {
  if (index == 0) {
    const int w = World::Current() ? Screen::width() : 0;
    const int h = World::Current() ? Screen::height() : 0;
    return {w, h, w, h};
  }
  const auto* extra = Extra();
  if (!extra || index < 1 || index > static_cast<int>(extra->size())) return {};
  return (*extra)[static_cast<size_t>(index - 1)];
}

Vector3 Display::RelativeMouseAt(Vector3 position) {
  const int n = count();
  float left = 0.f;
  // Walks the row from the left: with widths 1920 and 1280, x 2000 is past display 0 and gives
  // (80, y, 1), while x 4000 stays on the last display as 2080.
  for (int i = 0; i < n; ++i) {
    const float width = static_cast<float>(Get(i).systemWidth);
    if (position.x < left + width || i == n - 1)
      return {position.x - left, position.y, static_cast<float>(i)};
    left += width;
  }
  return {position.x, position.y, 0.f};
}

void Display::SetExtraDisplays(World& world, std::vector<Size> sizes) {
  world.Service<DisplayList>().extra = std::move(sizes);
}

}  // namespace eng
