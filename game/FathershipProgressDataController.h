#pragma once
// The fathership's rebuild phases. Every query reads and parses the table anew.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/FathershipProgressData.h"

namespace game {

struct FathershipProgressDataController {
  // The last read, replaced on every query.
  static inline std::optional<std::vector<FathershipProgressData>> _fathershipProgressDataList;

  // ProgressNum of the last row whose Value is at most crystals and whose UnlockAfterLevel is
  // levelName (ignoring case); 0 when none.
  [[nodiscard]] static float GetFathershipProgressDataV2(int32_t crystals, std::string_view levelName);
  [[nodiscard]] static bool CheckIfLevelIsFathershipProgressMilestone(std::string_view levelName);
  [[nodiscard]] static float GetFathershipProgressMilestoneRequiredCrystalCountForLevel(
      std::string_view levelName);
  // UnlockDialogCount of the first row named "Phase <n>" (ignoring case); 0 when none.
  [[nodiscard]] static int32_t GetFathershipProgressDialogCountForProgressLevel(int32_t progressLevel);
  // 0 when every phase is reached, else the next phase's Value minus crystals.
  [[nodiscard]] static float GetRequiredMineralCountForNextFathershipProgressLevel(int32_t crystals);
  // The number of phases reached.
  [[nodiscard]] static float GetFathershipProgressData(int32_t crystals);
  [[nodiscard]] static std::vector<FathershipProgressData> GetFathershipProgressDataFromFile();
  // Editor side: indented JSON to "/Resources/Settings/FathershipProgress.json" under the data path.
  static void SaveFathershipProgressData(const std::vector<FathershipProgressData>& list);
  // A non-empty parsed table to "/FathershipProgress.json" in the documents folder when absent.
  static void UpdateFathershipProgressDataFromFile(const std::optional<std::string>& text);

  static void ResetForTests() { _fathershipProgressDataList.reset(); }

 private:
  static const std::vector<FathershipProgressData>& Read();
};

}  // namespace game
