/*
 * Keeps one process-wide, changeable build-target name that starts as the Android one; the getter
 * and the setter share a name and differ only by the argument.
 */
#pragma once
// Build-target names; the current one is "android".
#include <string>

namespace vexa::BuildTargetHelper {

inline constexpr const char* GlobalTarget = "global";
inline constexpr const char* WebPlayerTarget = "webplayer";
inline constexpr const char* IPhoneTarget = "iphone";
inline constexpr const char* AndroidTarget = "android";
inline constexpr const char* MetroTarget = "metro";
inline constexpr const char* DummyTarget = "dummy";
inline constexpr const char* ConsoleTarget = "console";

inline std::string s_CurrentBuildTarget = AndroidTarget;

[[nodiscard]] inline const std::string& CurrentBuildTarget() { return s_CurrentBuildTarget; }
// Any text is accepted without a check against the names above, and a reference taken earlier from
// the getter shows the new value.
inline void CurrentBuildTarget(std::string target) { s_CurrentBuildTarget = std::move(target); }
[[nodiscard]] inline std::string GetGlobalBuildTarget() { return GlobalTarget; }

}  // namespace vexa::BuildTargetHelper
