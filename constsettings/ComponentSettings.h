#pragma once
// Constants the build writes into the game; all empty in this system.
#include <cstdint>

namespace vexa::ComponentSettings {

inline constexpr const char* AndroidStoreID = "";
inline constexpr const char* iOSStoreID = "";
inline constexpr const char* iOSBundleID = "";
inline constexpr int32_t AppBuild = 0;
inline constexpr bool IsGameScriptsInPluginsFolder = false;
inline constexpr const char* AppVersion = "";
inline constexpr const char* AppName = "";

}  // namespace vexa::ComponentSettings
