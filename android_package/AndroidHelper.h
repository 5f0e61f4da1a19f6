#pragma once
// The Java side of the makers' dialog plug-in, reached over the engine's Java bridge. Handles
// are looked up on first use and kept for the process.
#include <string>

#include "engine/services/JavaBridge.h"

namespace vexa::AndroidHelper {

inline constexpr const char* ExtensionPackageName = "com.vaskord.android";

// The engine's player activity class.
[[nodiscard]] const eng::JavaClass& EnginePlayer();
// Its static "currentActivity".
[[nodiscard]] const eng::JavaObject& Activity();
// com.vaskord.android.NativeDialog.
[[nodiscard]] const eng::JavaClass& NativeDialog();

// Names the scene object and method the plug-in calls back with the user's choice.
void NativeDialog_SetCallbackNames(const std::string& go, const std::string& method);
void NativeDialog_Show(const std::string& title, const std::string& message, const std::string& yes,
                       const std::string& no, const std::string& alt);

// Test reset: the next use looks the handles up again.
void ResetForTests();

}  // namespace vexa::AndroidHelper
