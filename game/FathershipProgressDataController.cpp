/*
 * Answers questions about the fathership's progress by scanning its table from the first row to
 * the last. The queries go through Read, which loads the rows from the settings resource into one
 * shared static list and hands back a reference to it. Level and phase names match whatever their
 * case, and a query that finds no row answers zero or false. Saving and storing a downloaded table
 * work on files alone and leave the shared list untouched.
 */
#include "game/FathershipProgressDataController.h"

#include "core/Extensions/StringExtension.h"
#include "engine/text/CaseMap.h"
#include "game/detail/Tables.h"

namespace game {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return eng::text::ToLowerInvariant(a) == eng::text::ToLowerInvariant(b);
}
}  // namespace

const std::vector<FathershipProgressData>& FathershipProgressDataController::Read() {
  // Assigning replaces the rows, so a reference from an earlier Read must not be kept across
  // another query or ResetForTests.
  _fathershipProgressDataList = GetFathershipProgressDataFromFile();
  return *_fathershipProgressDataList;
}

float FathershipProgressDataController::GetFathershipProgressDataV2(int32_t crystals,
                                                                    std::string_view levelName) {
  float result = 0.f;
  for (const auto& row : Read()) {
    // There is no early exit, so a later matching row overrides an earlier one: with Values 100
    // and 200 for one level, 150 crystals give the first row's ProgressNum and 250 the second's.
    if (row.Value <= static_cast<float>(crystals) && SameIgnoringCase(row.UnlockAfterLevel, levelName)) {
      result = static_cast<float>(row.ProgressNum);
    }
  }
  return result;
}

bool FathershipProgressDataController::CheckIfLevelIsFathershipProgressMilestone(std::string_view levelName) {
  for (const auto& row : Read()) {
    if (SameIgnoringCase(row.UnlockAfterLevel, levelName)) return true;
  }
  return false;
}

float FathershipProgressDataController::GetFathershipProgressMilestoneRequiredCrystalCountForLevel(
    std::string_view levelName) {
  for (const auto& row : Read()) {
    if (SameIgnoringCase(row.UnlockAfterLevel, levelName)) return row.Value;
  }
  return 0.f;
}

int32_t FathershipProgressDataController::GetFathershipProgressDialogCountForProgressLevel(
    int32_t progressLevel) {
  const std::string name = "Phase " + std::to_string(progressLevel);
  for (const auto& row : Read()) {
    if (SameIgnoringCase(row.Name, name)) return row.UnlockDialogCount;
  }
  return 0;
}

float FathershipProgressDataController::GetRequiredMineralCountForNextFathershipProgressLevel(
    int32_t crystals) {
  const auto& rows = Read();
  // The count of reached rows doubles as the index of the next one, which holds only while rows
  // ascend by Value. With Values 100, 250 and 400, 300 crystals reach two rows, and rows[2] leaves
  // 100 to collect.
  size_t reached = 0;
  for (const auto& row : rows) {
    if (row.Value <= static_cast<float>(crystals)) ++reached;
  }
  // Also covers an empty table (0 == 0), so the index below stays in range.
  if (reached == rows.size()) return 0.f;
  return rows[reached].Value - static_cast<float>(crystals);
}

float FathershipProgressDataController::GetFathershipProgressData(int32_t crystals) {
  float reached = 0.f;
  for (const auto& row : Read()) {
    if (row.Value <= static_cast<float>(crystals)) reached += 1.f;
  }
  return reached;
}

std::vector<FathershipProgressData> FathershipProgressDataController::GetFathershipProgressDataFromFile() {
  return detail::ReadTable<FathershipProgressData>("Settings/FathershipProgress");
}

void FathershipProgressDataController::SaveFathershipProgressData(
    const std::vector<FathershipProgressData>& list) {
  detail::WriteIndented(detail::UnderDataPath("/Resources/Settings/FathershipProgress.json"), list);
}

void FathershipProgressDataController::UpdateFathershipProgressDataFromFile(
    const std::optional<std::string>& text) {
  detail::StoreTableIfAbsent<FathershipProgressData>(text, "FathershipProgress.json");
}

}  // namespace game
