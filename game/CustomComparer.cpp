/*
 * Cuts the number out of each of two file names and compares the numbers, so names with equal or
 * no numbers tie.
 */
#include "game/CustomComparer.h"

#include <cstdint>

#include "engine/text/NumberParse.h"

namespace game {

int CustomComparer::Number(std::string_view fileName) {
  const size_t underscore = fileName.find('_');
  if (underscore == std::string_view::npos) return 0;
  const size_t end = fileName.find(".json", underscore + 1);
  // In "LevelData_12.json" the underscore is at 9 and ".json" at 12, so the length is 12 - 9 - 1 =
  // 2 and the digits are "12". Without ".json" the rest of the name is taken.
  const std::string_view digits = fileName.substr(
      underscore + 1, end == std::string_view::npos ? std::string_view::npos : end - underscore - 1);
  int32_t value = 0;
  return eng::text::TryParseInt32(digits, value, eng::text::NumberStyles::Integer, eng::Culture::Invariant())
             ? value
             : 0;
}

int CustomComparer::Compare(std::string_view x, std::string_view y) {
  const int a = Number(x);
  const int b = Number(y);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace game
