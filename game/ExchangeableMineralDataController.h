#pragma once
// The ore kinds: each a text resource of the folder "Minerals"; the editor writes one file each.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/TextAsset.h"
#include "game/ExchangeableMineralData.h"

namespace game {

struct ExchangeableMineralDataController {
  static inline std::optional<std::vector<ExchangeableMineralData>> _exchangeableMineralData;

  // Parses the given mineral text resource.
  [[nodiscard]] static ExchangeableMineralData GetExchangeableMinerals(const eng::TextAsset& textAsset);

  static void SaveMineralSettings(const std::string& mineralName, ExchangeableMineralData data);
  static void SaveMineralSettingsBuild(const std::string& mineralName, ExchangeableMineralData data);
  [[nodiscard]] static const std::vector<ExchangeableMineralData>& GetAllExchangeableMineralData();
  static void DeleteMineralSettings(const std::string& mineralName);

  static void ResetForTests() { _exchangeableMineralData.reset(); }
};

}  // namespace game
