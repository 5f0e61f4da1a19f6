#pragma once
// Resource loading for game code, through the current world's ResourceStore.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TextAsset.h"

namespace eng {

struct Resources {
  [[nodiscard]] static bool Exists(std::string_view path);
  [[nodiscard]] static std::shared_ptr<const TextAsset> Load(std::string_view path);
  [[nodiscard]] static std::optional<std::string> LoadText(std::string_view path);
  [[nodiscard]] static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  [[nodiscard]] static std::vector<std::shared_ptr<const TextAsset>> LoadAll(std::string_view folder);
  static void Unload(std::string_view path);
  // Drops every kept copy; the calls are counted (ResourceStore::unloadUnusedCount).
  static void UnloadUnusedAssets();
};

}  // namespace eng
