#pragma once
// Developer timing and tracing: timing of actions, per-group statistics, the calling method's
// name, a call-site identifier, clearing the editor's console. Output goes through VexaLogger.
//
// Caller names and positions come from the call site (a CallSite captured as a default argument),
// not from a stack walk. Depths therefore name: 0 the helper itself, 1 the code that called it;
// anything deeper cannot be told from the call site and gives "cannot find method". The Part's
// default depth 2 of CurrentMethodName and GetLineNumber names the caller's caller: for
// CurrentMethodName that gives "cannot find method"; GetLineNumber identifies the call site it
// has (the line that called it), so distinct call sites keep distinct identifiers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/containers/Dictionary.h"

namespace eng {
class Object;
}

namespace vexa {

// Where a call came from; captured by `CallSite::Here()` as a default argument.
struct CallSite {
  const char* function = "";
  const char* file = "";
  int line = 0;
  [[nodiscard]] static constexpr CallSite Here(const char* function = __builtin_FUNCTION(),
                                               const char* file = __builtin_FILE(),
                                               int line = __builtin_LINE()) {
    return {function, file, line};
  }
};

struct DebugHelper {
  static inline constexpr const char* kCannotFindMethod = "cannot find method";

  // Measurements per group, in stopwatch ticks and whole milliseconds, in the order taken.
  static eng::Dictionary<std::string, std::vector<float>>& Ticks();
  static eng::Dictionary<std::string, std::vector<float>>& Milliseconds();

  // Two full collections (no-ops here), then "Tick: <ticks> Ms: <ms>" of one run.
  static std::string TimeMethod(const std::function<void()>& action);
  static int64_t TimeMethodTick(const std::function<void()>& action);
  static int64_t TimeMethodTickWithGC(const std::function<void()>& action);
  // Times one run into the group's lists.
  static void TimeMethod(const std::function<void()>& action, const std::string& group);
  // "Invalid group" for a group never timed, else three lines of count, ticks and milliseconds.
  static void TimeMethodLog(const std::string& group);
  static void TimeMethodLog(const std::function<void()>& action, const std::string& debugMessage = "");

  static void LogMethodName(CallSite site = CallSite::Here());
  static void LogMethodName(const eng::Object* sceneObject, CallSite site = CallSite::Here());
  static void LogMethodName(const std::string& additionalMessage, CallSite site = CallSite::Here());
  static void LogMethodName(const std::string& additionalMessage, const eng::Object* sceneObject,
                            CallSite site = CallSite::Here());
  static void LogMethodName(int32_t backFrameCount, const std::string& additionalMessage = "",
                            CallSite site = CallSite::Here());
  [[nodiscard]] static std::string CurrentMethodName(int32_t backstep = 2, CallSite site = CallSite::Here());
  // GetStableHashCode of "<file>:<line>" of the call site.
  [[nodiscard]] static int32_t GetLineNumber(int32_t stackBack = 2, CallSite site = CallSite::Here());
  // Clears the editor's console; nothing outside an editor.
  static void ClearConsole();

  static void ResetForTests();
};

}  // namespace vexa
