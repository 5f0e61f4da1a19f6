/*
 * Answers look-ups by a linear scan over a cached table, filled by the first look-up or by an
 * explicit refresh. Saving and storing a remote table write files and do not touch the cache.
 */
#include "game/VariableDataController.h"

#include "game/detail/Tables.h"

namespace game {

float VariableDataController::GetVariableSettings(std::string_view key) {
  if (!_variableDataList) _variableDataList = GetVariableSettingsFromFile();
  for (const VariableData& row : *_variableDataList) {
    if (row.CommonKey == key) return row.Value;
  }
  // A row whose Value is 0 looks the same to the caller as an absent key.
  return 0.f;
}

std::vector<VariableData> VariableDataController::GetVariableSettingsFromFile() {
  return detail::ReadTable<VariableData>("Settings/Variables");
}

// The read finishes before the assignment, so one that raises leaves the old rows in place.
void VariableDataController::UpdateList() { _variableDataList = GetVariableSettingsFromFile(); }

void VariableDataController::SaveVariableSettings(const std::vector<VariableData>& list) {
  detail::WriteIndented(detail::UnderDataPath("/Resources/Settings/Variables.json"), list);
}

void VariableDataController::UpdateVariableSettingsFromFile(const std::optional<std::string>& text) {
  detail::StoreTableIfAbsent<VariableData>(text, "Variables.json");
}

}  // namespace game
