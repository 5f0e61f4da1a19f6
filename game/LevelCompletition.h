#pragma once
// A level and the minerals collected in it. Kept for its shape only: nothing makes, stores or
// reads one, and it is not part of the saved progress file.
#include <cstdint>

#include "engine/meta/Describer.h"

namespace game {

struct LevelCompletition {
  int32_t LevelNumber = 0;
  int32_t CollectedMineralCount = 0;

  LevelCompletition() {}

  static void DescribeType(eng::meta::Describer<LevelCompletition>& d) {
    d.Name("LevelCompletition").ENG_FIELD(LevelNumber).ENG_FIELD(CollectedMineralCount);
  }
};

}  // namespace game
