#pragma once
// The constants table: fixed numbers by key ("Settings/Constants"), read once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/meta/Describer.h"

namespace game {

struct ConstantsDataController {
  struct ConstantsData {
    std::string CommonKey;
    float Value = 0.f;
    static void DescribeType(eng::meta::Describer<ConstantsData>& d) {
      d.Name("ConstantsDataController+ConstantsData")
          .Field("CommonKey", &ConstantsData::CommonKey)
          .Field("Value", &ConstantsData::Value);
    }
  };

  static inline std::optional<std::vector<ConstantsData>> _constantsDataList;

  // Value of the first row whose CommonKey equals key (ordinal); 0 when none, silently.
  [[nodiscard]] static float GetConstant(std::string_view key);
  // The parsed resource; an empty list when the text parses to nothing.
  [[nodiscard]] static std::vector<ConstantsData> GetConstantsFromFile();
  // Editor side: sets every row of key (or appends one) and writes the table indented to
  // "/Resources/Settings/Constants.json" under the data path.
  static void SaveConstant(const std::string& key, float value);

  static void ResetForTests() { _constantsDataList.reset(); }
};

}  // namespace game
