/*
 * Finds resources by extensionless path, first in the cache, then among those registered in code,
 * then on disk under the root. Load is the centre: LoadText, LoadBytes and LoadAll get their
 * assets from it, and it fills the cache. Calls that change the registered set or the root must
 * therefore also drop the cached copies they make stale. The Resources functions forward to the
 * store of the current PlatformServices.
 */
#include "engine/platform/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/Resources.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// A resource path is relative, "/"-separated, without empty, "." or ".." segments.
bool IsSafePath(std::string_view path, bool allowEmpty) {
  // Only LoadAll allows an empty path, where it means the whole root.
  if (path.empty()) return allowEmpty;
  if (path.front() == '/' || path.back() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  // Refuses drive prefixes such as "C:", which would otherwise replace the root when the paths are
  // joined on Windows.
  if (path.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  // For "a/b" the segments are "a" (0 to 1) and "b" (2 to 3), then start becomes 4 and the loop
  // ends. For "a//b" the second segment is empty and the path is refused.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

// Returns nullopt when the file cannot be opened or read; an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string GenericString(const fs::path& p) { return p.generic_string(); }

}  // namespace

TextAsset::TextAsset(std::string path, std::vector<uint8_t> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

// The part after the last slash: "ui/menu" gives "menu", and "menu" stays as it is.
std::string TextAsset::name() const {
  const size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string TextAsset::text() const {
  size_t skip = 0;
  // Leaves out a leading UTF-8 byte order mark; bytes() still contains it.
  if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) skip = 3;
  return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(skip), bytes_.end());
}

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

void ResourceStore::SetRoot(fs::path root) {
  root_ = std::move(root);
  // Cached assets may come from the old root. Registered resources stay.
  cache_.clear();
}

void ResourceStore::Register(std::string_view path, std::string_view text) {
  RegisterBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void ResourceStore::RegisterBytes(std::string_view path, std::vector<uint8_t> bytes) {
  std::string key(path);
  // Without this, Load would keep returning the earlier asset for the path.
  cache_.erase(key);
  registered_[std::move(key)] = std::move(bytes);
}

void ResourceStore::Unregister(std::string_view path) {
  if (auto it = registered_.find(path); it != registered_.end()) registered_.erase(it);
  Unload(path);
}

void ResourceStore::ClearRegistered() {
  // Drops only the cached copies of registered paths; a file with the same path can then be found
  // by the next Load.
  for (const auto& [path, bytes] : registered_) cache_.erase(path);
  registered_.clear();
}

std::optional<fs::path> ResourceStore::FindFile(const std::string& path) const {
  if (!IsSafePath(path, false)) return std::nullopt;
  const fs::path rel(path);
  const fs::path dir = root_ / rel.parent_path();
  const std::string stem = rel.filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& file = it->path();
    // The stem lacks only the last extension: "menu" matches "menu.json", while asking for
    // "menu.json" would need a file such as "menu.json.txt".
    if (file.stem().string() != stem) continue;
    if (file.extension() == ".meta") continue;
    // Several files with the same name: the smallest extension wins, so the choice is stable.
    if (!best || file.extension().string() < best->extension().string()) best = file;
  }
  // With "menu.txt" and "menu.json" present this is "menu.json", whatever order the directory
  // lists them in.
  return best;
}

bool ResourceStore::Exists(std::string_view path) const {
  if (!IsSafePath(path, false)) return false;
  if (registered_.find(path) != registered_.end()) return true;
  return FindFile(std::string(path)).has_value();
}

// Failed lookups are not cached, so a file that appears later is found by the next call.
std::shared_ptr<const TextAsset> ResourceStore::Load(std::string_view path) {
  if (!IsSafePath(path, false)) return nullptr;
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  std::string key(path);
  std::shared_ptr<const TextAsset> asset;
  if (auto reg = registered_.find(key); reg != registered_.end()) {
    // Copies the bytes, so the registered entry remains usable after an Unload.
    asset = std::make_shared<TextAsset>(key, reg->second);
  } else if (auto file = FindFile(key)) {
    auto bytes = ReadFile(*file);
    if (!bytes) return nullptr;
    asset = std::make_shared<TextAsset>(key, std::move(*bytes));
  } else {
    return nullptr;
  }
  cache_[std::move(key)] = asset;
  return asset;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) {
  auto asset = Load(path);
  if (!asset) return std::nullopt;
  return asset->text();
}

std::optional<std::vector<uint8_t>> ResourceStore::LoadBytes(std::string_view path) {
  auto asset = Load(path);
  if (!asset) return std::nullopt;
  return asset->bytes();
}

std::vector<std::shared_ptr<const TextAsset>> ResourceStore::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<const TextAsset>> out;
  if (!IsSafePath(folder, true)) return out;
  // The trailing slash keeps "ui" from matching "uikit/icon".
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  std::map<std::string, bool> paths;  // ordered, unique
  for (const auto& [path, bytes] : registered_)
    if (path.compare(0, prefix.size(), prefix) == 0) paths[path] = true;
  std::error_code ec;
  const fs::path dir = folder.empty() ? root_ : root_ / fs::path(std::string(folder));
  if (fs::is_directory(dir, ec)) {
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() == ".meta") continue;
      // Taken relative to the root, not the folder, because Load expects the full path:
      // "ui/menu.png" becomes "ui/menu". Files that differ only in extension share one key and
      // yield one asset.
      fs::path rel = fs::relative(it->path(), root_, ec);
      if (ec) continue;
      rel.replace_extension();
      const std::string key = GenericString(rel);
      if (IsSafePath(key, false)) paths[key] = true;
    }
  }
  // Going through Load gives registered resources priority over files of the same path and drops
  // any that cannot be loaded.
  for (const auto& [path, unused] : paths)
    if (auto asset = Load(path)) out.push_back(std::move(asset));
  return out;
}

// Removes only the store's reference; callers that still hold the shared_ptr keep a valid asset.
void ResourceStore::Unload(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) cache_.erase(it);
}

// ---- Resources facade ----

namespace {
ResourceStore& Store() { return PlatformServices::Current().resources(); }
}  // namespace

bool Resources::Exists(std::string_view path) { return Store().Exists(path); }
std::shared_ptr<const TextAsset> Resources::Load(std::string_view path) { return Store().Load(path); }
std::optional<std::string> Resources::LoadText(std::string_view path) { return Store().LoadText(path); }
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  return Store().LoadBytes(path);
}
std::vector<std::shared_ptr<const TextAsset>> Resources::LoadAll(std::string_view folder) {
  return Store().LoadAll(folder);
}
void Resources::Unload(std::string_view path) { Store().Unload(path); }
void Resources::UnloadUnusedAssets() { Store().UnloadUnused(); }

}  // namespace eng
