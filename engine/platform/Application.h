#pragma once
// The application facts game code reads, from the current world's ApplicationState.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ApplicationState.h"

namespace eng {

struct Application {
  [[nodiscard]] static const std::string& persistentDataPath();
  [[nodiscard]] static const std::string& dataPath();
  [[nodiscard]] static const std::string& streamingAssetsPath();
  [[nodiscard]] static const std::string& temporaryCachePath();
  [[nodiscard]] static constexpr bool isEditor() { return false; }
  [[nodiscard]] static constexpr RuntimePlatform platform() { return RuntimePlatform::Android; }
  [[nodiscard]] static constexpr bool isMobilePlatform() { return true; }
  [[nodiscard]] static bool isDevelopmentBuild();
  [[nodiscard]] static const std::string& identifier();
  [[nodiscard]] static const std::string& version();
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  [[nodiscard]] static const std::vector<std::string>& GetCommandLineArgs();
  static void OpenURL(std::string_view url);
  static void Quit(int exitCode = 0);
};

// Facts of the device the game runs on, from the current world's ApplicationState.
struct SystemInfo {
  [[nodiscard]] static const std::string& operatingSystem();
  [[nodiscard]] static const std::string& deviceName();
};

}  // namespace eng
