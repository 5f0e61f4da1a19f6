/*
 * Delivers each log entry to one receiver: the sink on top of a process-wide stack, or stderr when
 * there is none. The level functions all go through Write, which takes a copy of the sink under
 * the stack's lock and calls it after the lock is released. LogCapture is such a sink: it
 * registers itself when built, removes itself by token when destroyed, and guards its entries with
 * a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Exceptions.h"

namespace eng {
namespace {

struct SinkStack {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  // Counts up from 1, so the 0 that LogCapture's token_ starts with matches no sink.
  int nextToken = 1;
};

SinkStack& Sinks() {
  // Built on the first call, so code that logs during static initialisation finds the stack ready.
  static SinkStack stack;
  return stack;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning:
      return "[warning] ";
    case LogType::Error:
      return "[error] ";
    case LogType::Exception:
      return "[exception] ";
    default:
      return "";
  }
}

void WriteStderr(const LogEntry& entry) {
  std::fprintf(stderr, "%s%s\n", Prefix(entry.type), entry.text.c_str());
}

}  // namespace

namespace Log {

void Write(LogType type, std::string_view text, const Object* context) {
  LogEntry entry{type, std::string(text), context};
  LogSink sink;
  {
    auto& stack = Sinks();
    std::lock_guard lock(stack.mutex);
    // Copied so that the sink runs unlocked: it may then log, push or pop itself, which would
    // deadlock on this non-recursive mutex.
    if (!stack.sinks.empty()) sink = stack.sinks.back().second;
  }
  // An empty function pushed as the top sink also ends up here as false, and sends entries to
  // stderr.
  if (sink) {
    sink(entry);
  } else {
    WriteStderr(entry);
  }
}

void Message(std::string_view text, const Object* context) { Write(LogType::Message, text, context); }
void Warning(std::string_view text, const Object* context) { Write(LogType::Warning, text, context); }
void Error(std::string_view text, const Object* context) { Write(LogType::Error, text, context); }

std::string ExceptionText(const std::exception& error) {
  if (auto* e = dynamic_cast<const eng::Exception*>(&error)) {
    return std::string(e->TypeName()) + ": " + e->Message();
  }
  // A std::runtime_error("x") is thus logged as "System.Exception: x".
  return std::string("System.Exception: ") + error.what();
}

void Exception(const std::exception& error, const Object* context) {
  Write(LogType::Exception, ExceptionText(error), context);
}

int PushSink(LogSink sink) {
  auto& stack = Sinks();
  std::lock_guard lock(stack.mutex);
  int token = stack.nextToken++;
  stack.sinks.emplace_back(token, std::move(sink));
  return token;
}

void PopSink(int token) {
  auto& stack = Sinks();
  std::lock_guard lock(stack.mutex);
  // Searched by token instead of taking the top, so sinks may be removed in any order; an unknown
  // token changes nothing.
  for (auto it = stack.sinks.begin(); it != stack.sinks.end(); ++it) {
    if (it->first == token) {
      stack.sinks.erase(it);
      return;
    }
  }
}

}  // namespace Log

LogCapture::LogCapture(bool echo) : echo_(echo) {
  // The sink holds `this`, so a capture must stay at its address while registered.
  token_ = Log::PushSink([this](const LogEntry& entry) {
    // Writes to stderr directly, since Log::Write would hand the entry back to this sink without
    // end.
    if (echo_) WriteStderr(entry);
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  });
}

LogCapture::~LogCapture() { Log::PopSink(token_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Texts(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.type == type) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::AllTexts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_)
    if (e.type == type && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& e : entries_)
    if (e.type == type) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace eng
