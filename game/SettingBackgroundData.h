/*
 * Holds one background's names and offsets as plain values and gives the describer a text key for
 * each. A new record starts with just its setting name and a z offset; the rest stays empty or
 * zero.
 */
#pragma once
// A planet setting's camera background ("CameraBackgrounds/SettingBackgroundData_<prefix>").
#include <string>

#include "engine/meta/Describer.h"

namespace game {

struct SettingBackgroundData {
  std::string SettingName;
  std::string FileName;
  std::string SpriteName;
  float OffsetX = 0.f;
  float OffsetY = 0.f;
  float OffsetZ = 0.f;

  [[nodiscard]] static SettingBackgroundData OnCreateNew(std::string settingName) {
    SettingBackgroundData data;
    data.SettingName = std::move(settingName);
    // A default-constructed record has OffsetZ 0, so the two ways of making one differ here.
    data.OffsetZ = 93.f;
    return data;
  }

  static void DescribeType(eng::meta::Describer<SettingBackgroundData>& d) {
    // The quoted keys are independent of the member names: renaming a member leaves its key
    // unchanged.
    d.Name("SettingBackgroundData")
        .Field("SettingName", &SettingBackgroundData::SettingName)
        .Field("FileName", &SettingBackgroundData::FileName)
        .Field("SpriteName", &SettingBackgroundData::SpriteName)
        .Field("OffsetX", &SettingBackgroundData::OffsetX)
        .Field("OffsetY", &SettingBackgroundData::OffsetY)
        .Field("OffsetZ", &SettingBackgroundData::OffsetZ);
  }
};

}  // namespace game
