#pragma once
// Resources by path without extension: files under a root folder (content/resources/ by
// default), plus resources registered in code, which take priority. Paths use "/"; a path that
// is absolute or walks out of the root ("..", ".") is never found.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TextAsset.h"

namespace eng {

class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  void SetRoot(std::filesystem::path root);
  [[nodiscard]] const std::filesystem::path& root() const { return root_; }

  void Register(std::string_view path, std::string_view text);
  void RegisterBytes(std::string_view path, std::vector<uint8_t> bytes);
  void Unregister(std::string_view path);
  void ClearRegistered();

  [[nodiscard]] bool Exists(std::string_view path) const;
  // Null when missing. A loaded resource is kept until Unload.
  [[nodiscard]] std::shared_ptr<const TextAsset> Load(std::string_view path);
  [[nodiscard]] std::optional<std::string> LoadText(std::string_view path);
  [[nodiscard]] std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  // Every resource in the folder and its subfolders, ordered by path; "" is the whole root.
  [[nodiscard]] std::vector<std::shared_ptr<const TextAsset>> LoadAll(std::string_view folder);
  // Drops the kept copy, so the next load reads again.
  void Unload(std::string_view path);
  void UnloadAll() { cache_.clear(); }
  // Releases what nothing references any more (every kept copy) and counts the call.
  void UnloadUnused() {
    ++unloadUnusedCount_;
    UnloadAll();
  }
  [[nodiscard]] int unloadUnusedCount() const { return unloadUnusedCount_; }

 private:
  [[nodiscard]] std::optional<std::filesystem::path> FindFile(const std::string& path) const;

  std::filesystem::path root_;
  std::map<std::string, std::vector<uint8_t>, std::less<>> registered_;
  std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> cache_;
  int unloadUnusedCount_ = 0;
};

}  // namespace eng
