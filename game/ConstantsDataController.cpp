/*
 * Looks up and edits numbers in a table that is loaded on first use and then kept in memory. A
 * save changes that table before writing it out whole, so later lookups see the new value without
 * another read.
 */
#include "game/ConstantsDataController.h"

#include "game/detail/Tables.h"

namespace game {

float ConstantsDataController::GetConstant(std::string_view key) {
  if (!_constantsDataList) _constantsDataList = GetConstantsFromFile();
  for (const ConstantsData& row : *_constantsDataList) {
    if (row.CommonKey == key) return row.Value;
  }
  return 0.f;
}

std::vector<ConstantsDataController::ConstantsData> ConstantsDataController::GetConstantsFromFile() {
  return detail::ReadTable<ConstantsData>("Settings/Constants");
}

void ConstantsDataController::SaveConstant(const std::string& key, float value) {
  const ConstantsData row{key, value};
  // An empty table is read again here, whereas GetConstant keeps an empty one once loaded.
  if (!_constantsDataList || _constantsDataList->empty()) _constantsDataList = GetConstantsFromFile();
  auto& table = *_constantsDataList;
  if (table.empty()) {
    table.push_back(row);
  } else {
    bool found = false;
    // The loop runs on after a match so that rows with a repeated key stay equal.
    for (ConstantsData& existing : table) {
      if (existing.CommonKey == key) {
        existing.Value = value;
        found = true;
      }
    }
    if (!found) table.push_back(row);
  }
  detail::WriteIndented(detail::UnderDataPath("/Resources/Settings/Constants.json"), table);
}

}  // namespace game
