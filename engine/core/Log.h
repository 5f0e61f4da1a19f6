#pragma once
// The engine's log: four levels, an optional context object, pluggable sinks.
// By default entries go to stderr; tests install a LogCapture to read them.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogType : int { Message = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
  LogType type = LogType::Message;
  std::string text;
  const Object* context = nullptr;  // not owned; only valid during delivery
};

using LogSink = std::function<void(const LogEntry&)>;

namespace Log {
void Message(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
// Logged as "<runtime type name>: <message>".
void Exception(const std::exception& error, const Object* context = nullptr);
void Write(LogType type, std::string_view text, const Object* context = nullptr);
// Text of an exception as the log shows it.
std::string ExceptionText(const std::exception& error);

// Sinks form a stack: only the top one receives entries. Returns a token for PopSink.
int PushSink(LogSink sink);
void PopSink(int token);
}  // namespace Log

// Collects every entry while alive (and keeps them from stderr unless echo is set).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<LogEntry> Entries() const;
  [[nodiscard]] std::vector<std::string> Texts(LogType type) const;
  [[nodiscard]] std::vector<std::string> AllTexts() const;
  [[nodiscard]] bool Contains(std::string_view fragment) const;
  [[nodiscard]] bool Contains(LogType type, std::string_view fragment) const;
  [[nodiscard]] size_t Count(LogType type) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int token_ = 0;
  bool echo_ = false;
};

}  // namespace eng
