#include "engine/render/Sprite.h"

#include <map>
#include <vector>

#include "engine/scene/World.h"

namespace eng {

namespace {
struct SpriteLibrary {
  std::map<std::string, Sprite, std::less<>> byPath;
};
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
  }
  return Sprite(std::string(path));
}

std::vector<Sprite> Sprite::LoadAll(std::string_view folder) {
  std::vector<Sprite> out;
  World* w = World::Current();
  auto* lib = w ? w->FindService<SpriteLibrary>() : nullptr;
  if (!lib) return out;
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const auto& [path, sprite] : lib->byPath) {
    if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(sprite);
  }
  return out;
}

void Sprite::Register(World& world, Sprite sprite) {
  std::string key = sprite.path;
  world.Service<SpriteLibrary>().byPath[std::move(key)] = std::move(sprite);
}

}  // namespace eng
