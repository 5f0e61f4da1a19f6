/*
 * Finds sprites by path from two sources: a per-world library filled by Register, and the
 * platform's PNG resources. Both lookups work on the current world and prefer a registered sprite
 * to a picture at the same path. Of a picture, just the signature and the size in the header are
 * used.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
struct SpriteLibrary {
  std::map<std::string, Sprite, std::less<>> byPath;
};

// A picture resource is a PNG file: its size in pixels is in its header.
bool PictureSize(const std::vector<uint8_t>& bytes, Vector2& size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the first chunk's length and type (8) and the width and
  // height words at 16 and 20.
  if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return false;
  auto word = [&bytes](size_t at) {
    // PNG integers are big-endian: the bytes 00 00 02 00 give 512.
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
  };
  size = Vector2(static_cast<float>(word(16)), static_cast<float>(word(20)));
  return true;
}

std::optional<Sprite> PictureResource(const TextAsset& asset) {
  Vector2 size;
  if (!PictureSize(asset.bytes(), size)) return std::nullopt;
  return Sprite(asset.path(), size);
}
}  // namespace

Sprite::Sprite(std::string path_, Vector2 size_, float pixelsPerUnit_)
    : path(std::move(path_)), size(size_), pixelsPerUnit(pixelsPerUnit_) {
  const size_t slash = path.rfind('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

Sprite Sprite::Load(std::string_view path) {
  if (World* w = World::Current()) {
    if (auto* lib = w->FindService<SpriteLibrary>()) {
      auto it = lib->byPath.find(path);
      if (it != lib->byPath.end()) return it->second;
    }
    if (auto asset = w->platform().resources().Load(path))
      if (auto sprite = PictureResource(*asset)) return *sprite;
  }
  return Sprite(std::string(path));
}

std::vector<Sprite> Sprite::LoadAll(std::string_view folder) {
  std::vector<Sprite> out;
  World* w = World::Current();
  if (!w) return out;
  std::map<std::string, Sprite, std::less<>> found;
  if (auto* lib = w->FindService<SpriteLibrary>()) {
    std::string prefix(folder);
    // The added slash keeps sibling folders out: "UI" becomes "UI/", which does not match
    // "UIOld/A". An empty prefix matches every path.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& [path, sprite] : lib->byPath)
      if (path.compare(0, prefix.size(), prefix) == 0) found.emplace(path, sprite);
  }
  // emplace leaves an existing entry alone, so a sprite registered under the same path wins.
  for (const auto& asset : w->platform().resources().LoadAll(folder))
    if (auto sprite = PictureResource(*asset)) found.emplace(asset->path(), std::move(*sprite));
  for (auto& [path, sprite] : found) out.push_back(std::move(sprite));
  return out;
}

void Sprite::Register(World& world, Sprite sprite) {
  // The key is copied out first because the sprite itself is moved into the map. Registering a
  // path again replaces its sprite.
  std::string key = sprite.path;
  world.Service<SpriteLibrary>().byPath[std::move(key)] = std::move(sprite);
}

}  // namespace eng
