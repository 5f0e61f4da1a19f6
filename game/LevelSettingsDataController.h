#pragma once
// Per-level settings, read by name at each call; the editor writes one file per level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/LevelSettingsData.h"

namespace game {

struct LevelSettingsDataController {
  // The editor's list of all records.
  static inline std::optional<std::vector<LevelSettingsData>> _currentLevelSettingsData;

  // "Levels/LevelData_" + levelName; none, with an error, when missing or unparsable.
  [[nodiscard]] static std::optional<LevelSettingsData> GetLevelSettings(std::string_view levelName);

  static void SaveLevelSettings(const std::string& lvlName, LevelSettingsData levelData);
  static void SaveLevelSettingsBuild(const std::string& lvlName, LevelSettingsData levelData);
  [[nodiscard]] static const std::vector<LevelSettingsData>& GetAllLevelSettingsData();

  static void ResetForTests() { _currentLevelSettingsData.reset(); }
};

}  // namespace game
