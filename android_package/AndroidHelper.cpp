/*
 * Reaches the Java dialog class through the engine's bridge and keeps the looked-up handles in one
 * function-local static. Each accessor fills its own slot on first use and returns a reference
 * into it; the activity lookup goes through the player class, so it fills that slot too. The
 * dialog calls start from the cached class.
 */
#include "android_package/AndroidHelper.h"

#include <optional>

namespace vexa::AndroidHelper {

namespace {
struct Handles {
  std::optional<eng::JavaClass> enginePlayer;
  std::optional<eng::JavaObject> activity;
  std::optional<eng::JavaClass> nativeDialog;
};
Handles& Cache() {
  static Handles handles;
  return handles;
}
}  // namespace

const eng::JavaClass& EnginePlayer() {
  auto& slot = Cache().enginePlayer;
  if (!slot) slot = eng::JavaBridge::Current().FindClass(eng::kPlayerActivityClass);
  return *slot;
}

const eng::JavaObject& Activity() {
  auto& slot = Cache().activity;
  if (!slot) slot = eng::JavaBridge::Current().GetStaticObjectField(EnginePlayer(), "currentActivity");
  return *slot;
}

const eng::JavaClass& NativeDialog() {
  auto& slot = Cache().nativeDialog;
  if (!slot) slot = eng::JavaBridge::Current().FindClass(std::string(ExtensionPackageName) + ".NativeDialog");
  return *slot;
}

void NativeDialog_SetCallbackNames(const std::string& go, const std::string& method) {
  eng::JavaBridge::Current().CallStatic(NativeDialog(), "SetCallbackNames", {go, method});
}

void NativeDialog_Show(const std::string& title, const std::string& message, const std::string& yes,
                       const std::string& no, const std::string& alt) {
  eng::JavaBridge::Current().CallStatic(NativeDialog(), "Show", {title, message, yes, no, alt});
}

// Empties all three slots, so references handed out earlier must not be used afterwards.
void ResetForTests() { Cache() = Handles{}; }

}  // namespace vexa::AndroidHelper
