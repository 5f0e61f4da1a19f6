#pragma once
// Camera backgrounds per planet setting, read by name at each call.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SettingBackgroundData.h"

namespace game {

struct SettingBackgroundDataController {
  static inline std::optional<std::vector<SettingBackgroundData>> _settingBackgroundData;

  // "CameraBackgrounds/SettingBackgroundData_" + settingName; none, with an error, when missing
  // or unparsable.
  [[nodiscard]] static std::optional<SettingBackgroundData> GetSettingBackgrounds(
      std::string_view settingName);

  static void SaveSettingBackgrounds(const std::string& settingName, SettingBackgroundData data);
  static void SaveSettingBackgroundsBuild(const std::string& settingName, SettingBackgroundData data);
  [[nodiscard]] static const std::vector<SettingBackgroundData>& GetAllSettingBackgroundData();

  static void ResetForTests() { _settingBackgroundData.reset(); }
};

}  // namespace game
