#pragma once
// Logging facade of the frame and the game. Every call except ActivateLogger is compiled in only
// when the build defines ENGINE_EDITOR, LOG_ENABLED or DEVELOPMENT_BUILD; otherwise the call and
// the building of its arguments vanish at compile time. Call sites always write
// `VexaLogger::Log(...)`, unqualified: `VexaLogger` is a macro naming the facade.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/BasicSingleton.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"

namespace eng {
class Box;
}

namespace vexa {

namespace detail {
// The text form of a logged object.
inline std::string LogText(std::string_view s) { return std::string(s); }
inline std::string LogText(const std::string& s) { return s; }
inline std::string LogText(const char* s) { return s ? std::string(s) : std::string("Null"); }
inline std::string LogText(bool b) { return b ? "True" : "False"; }
inline std::string LogText(float f) { return eng::text::FloatToString(f); }
inline std::string LogText(double d) { return eng::text::DoubleToString(d); }
template <typename T>
requires std::is_integral_v<T> std::string LogText(T v) { return std::to_string(v); }
template <typename T>
requires requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
}
std::string LogText(const T& v) { return v.ToString(); }
}  // namespace detail

// A pluggable logger; nothing in the system registers one. The object forms take any value
// (an eng::Box, which a value converts to) and log its text form.
class ICustomLogger {
 public:
  virtual ~ICustomLogger() = default;
  virtual void Log(const std::string& msg) = 0;
  virtual void Log(const eng::Box& msg) = 0;
  virtual void LogWarning(const std::string& msg) = 0;
  virtual void LogWarning(const eng::Box& msg) = 0;
  virtual void LogError(const std::string& msg) = 0;
  virtual void LogError(const eng::Box& msg) = 0;

  // A literal converts to both forms: it is a string.
  void Log(const char* msg) { Log(detail::LogText(msg)); }
  void LogWarning(const char* msg) { LogWarning(detail::LogText(msg)); }
  void LogError(const char* msg) { LogError(detail::LogText(msg)); }
};

class VexaLoggerImpl {
 public:
  static constexpr const char* ENGINE_CONDITION = "ENGINE_EDITOR";
  static constexpr const char* VEXA_CONDITION = "LOG_ENABLED";
  static constexpr const char* DEVELOPMENT_BUILD = "DEVELOPMENT_BUILD";

  template <typename T>
  static void Log(const T& msg, const eng::Object* context = nullptr) {
    eng::Log::Message(detail::LogText(msg), context);
  }
  // Composite format with numbered placeholders, in the current culture.
  template <typename... A>
  static void LogFormat(std::string_view format, const A&... args) {
    eng::Log::Message(eng::text::Format(format, args...));
  }
  template <typename... A>
  static void LogFormat(const eng::Object* context, std::string_view format, const A&... args) {
    eng::Log::Message(eng::text::Format(format, args...), context);
  }
  template <typename T>
  static void LogWarning(const T& msg, const eng::Object* context = nullptr) {
    eng::Log::Warning(detail::LogText(msg), context);
  }
  template <typename T>
  static void LogError(const T& msg, const eng::Object* context = nullptr) {
    eng::Log::Error(detail::LogText(msg), context);
  }
  static void LogException(const std::exception& error, const eng::Object* context = nullptr) {
    eng::Log::Exception(error, context);
  }
  // Does nothing: output always goes straight to the engine log.
  static void ActivateLogger(ICustomLogger* /*logger*/) {}
};

// The engine-log implementation of the pluggable logger (nothing creates one).
class EngineLogger : public BasicSingleton<EngineLogger>, public ICustomLogger {
 public:
  using ICustomLogger::Log;
  using ICustomLogger::LogError;
  using ICustomLogger::LogWarning;
  void Log(const std::string& msg) override;
  // The value's text form in the current culture ("Null" for none).
  void Log(const eng::Box& msg) override;
  void LogWarning(const std::string& msg) override;
  void LogWarning(const eng::Box& msg) override;
  void LogError(const std::string& msg) override;
  void LogError(const eng::Box& msg) override;
};

}  // namespace vexa

#if defined(ENGINE_EDITOR) || defined(LOG_ENABLED) || defined(DEVELOPMENT_BUILD)
#define VEXA_LOGGING_ENABLED 1
#define VexaLogger ::vexa::VexaLoggerImpl
#else
#define VEXA_LOGGING_ENABLED 0
// The discarded branch is type-checked but never evaluated nor emitted.
#define VexaLogger      \
  if constexpr (true) { \
  } else                \
    ::vexa::VexaLoggerImpl
#endif
