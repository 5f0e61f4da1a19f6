#pragma once
// A level's settings ("Levels/LevelData_<level>"): the total robit value of the ores to scatter.
#include <cstdint>
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct LevelSettingsData {
  std::string LevelName;
  int32_t LevelMineralMaxAmount = 0;

  [[nodiscard]] static LevelSettingsData OnCreateNew(std::string levelName) {
    return {std::move(levelName), 0};
  }

  static void DescribeType(eng::meta::Describer<LevelSettingsData>& d) {
    d.Name("LevelSettingsData")
        .Field("LevelName", &LevelSettingsData::LevelName)
        .Field("LevelMineralMaxAmount", &LevelSettingsData::LevelMineralMaxAmount);
  }
};

}  // namespace game
