#pragma once
// Saved progress in tests: the local file, records as their stored bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileHelper.h"
#include "engine/meta/Box.h"
#include "engine/meta/TypeOf.h"
#include "game/DuzeData.h"
#include "storagemanager/StorageManager.h"
#include "vjson/JsonSerializer.h"

namespace game::testing {

using Bytes = std::vector<uint8_t>;

inline std::string LocalFile() { return vexa::StorageManager::GetFileName(eng::meta::TypeOf<DuzeData>()); }

inline bool LocalFileExists() { return std::filesystem::exists(LocalFile()); }

inline std::string LocalText() { return LocalFileExists() ? vexa::FileHelper::ReadAllText(LocalFile()) : ""; }

inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A new record with that many completions and that identity, as the file holds it.
inline DuzeData Record(int32_t completedLevels, std::string userId) {
  DuzeData d;
  d.OnCreateNew();
  d.CompletedLevels = completedLevels;
  d.UserID = std::move(userId);
  return d;
}

inline Bytes RecordBytes(const DuzeData& d) {
  return vexa::JsonSerializer::Instance().SerializeObject(eng::Box(d));
}

inline void WriteLocal(const DuzeData& d) {
  const Bytes bytes = RecordBytes(d);
  std::filesystem::create_directories(std::filesystem::path(LocalFile()).parent_path());
  vexa::FileHelper::WriteAllBytes(LocalFile(), bytes);
}

}  // namespace game::testing
