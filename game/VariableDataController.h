#pragma once
// The variables table: the game's tuning numbers by key, read once from "Settings/Variables".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/VariableData.h"

namespace game {

struct VariableDataController {
  // The cache: none until the first look-up.
  static inline std::optional<std::vector<VariableData>> _variableDataList;

  // Value of the first row whose CommonKey equals key (ordinal); 0 when none, silently. A
  // missing or unparsable table raises at the first look-up.
  [[nodiscard]] static float GetVariableSettings(std::string_view key);
  [[nodiscard]] static std::vector<VariableData> GetVariableSettingsFromFile();
  // Replaces the cache with a fresh read of the resource.
  static void UpdateList();
  // Editor side: indented JSON to "/Resources/Settings/Variables.json" under the data path.
  static void SaveVariableSettings(const std::vector<VariableData>& list);
  // Stores a remote variables table as "/Variables.json" in the documents folder when that file
  // is absent. Any text ends in a written file or in nothing; the look-ups never read it.
  static void UpdateVariableSettingsFromFile(const std::optional<std::string>& text);

  static void ResetForTests() { _variableDataList.reset(); }
};

}  // namespace game
