#pragma once
// Orders record file names by the number between their first "_" and ".json" ("MineralData_10.json"
// after "MineralData_9.json"); text that is not a number counts as 0.
#include <string_view>

namespace game {

struct CustomComparer {
  [[nodiscard]] static int Compare(std::string_view x, std::string_view y);
  // The number of a file name, 0 when there is none.
  [[nodiscard]] static int Number(std::string_view fileName);
};

}  // namespace game
