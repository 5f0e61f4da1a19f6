#pragma once
// eng::Sprite: a picture by resource path (recorded, never drawn): its name (the path's last
// segment unless given), its size in pixels and pixels per unit. A value type; a sprite with
// an empty path is "none". Components hold sprites as stored fields and copy them by value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/meta/Describer.h"

namespace eng {

class World;

struct Sprite {
  std::string path;
  std::string name;
  Vector2 size{};  // pixels
  float pixelsPerUnit = 100.f;

  Sprite() = default;
  explicit Sprite(std::string path_, Vector2 size_ = {}, float pixelsPerUnit_ = 100.f);

  [[nodiscard]] explicit operator bool() const { return !path.empty(); }
  // Size in world units.
  [[nodiscard]] Vector2 worldSize() const {
    return pixelsPerUnit > 0.f ? Vector2(size.x / pixelsPerUnit, size.y / pixelsPerUnit) : Vector2{};
  }

  // The box the sprite covers at scale 1, centred on its object (world units).
  [[nodiscard]] Bounds bounds() const {
    const Vector2 s = worldSize();
    return Bounds(Vector3{}, Vector3(s.x, s.y, 0.f));
  }

  // The sprite registered at `path` in the current world (Register), else the picture
  // resource at `path` (a PNG file: its size read from the file), else a sprite of that path
  // with size zero.
  [[nodiscard]] static Sprite Load(std::string_view path);
  // Every sprite in `folder` ("" for all) and its subfolders, registered or picture resources,
  // in path order; the folder's other resources (text records) are left out.
  [[nodiscard]] static std::vector<Sprite> LoadAll(std::string_view folder);
  // Tests and content set-up: a sprite the world knows by its path.
  static void Register(World& world, Sprite sprite);

  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.path == b.path && a.name == b.name && a.size.ExactlyEquals(b.size) &&
           a.pixelsPerUnit == b.pixelsPerUnit;
  }

  // In files: {"path": "Logo/Boot", "size": [512, 512]}; what is left out keeps its default.
  static void DescribeType(meta::Describer<Sprite>& d) {
    d.Name("Sprite").ENG_FIELD(path).ENG_FIELD(name).ENG_FIELD(size).ENG_FIELD(pixelsPerUnit);
  }
};

}  // namespace eng
