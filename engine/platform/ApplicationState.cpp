/*
 * Works out the application's default folders when an ApplicationState is built, and forwards the
 * static Application and SystemInfo calls to the state of the current PlatformServices. The facade
 * stores nothing itself, so each call sees whatever the setters last wrote to that state.
 */
#include "engine/platform/ApplicationState.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"

#ifndef DUZE_CONTENT_DIR
// A build may define this itself; a relative value is resolved against the working directory when
// the state is constructed.
#define DUZE_CONTENT_DIR "content"
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {

// Treats an unset variable and an empty one alike, so callers need a single test.
std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// The error code overload keeps a failed lookup from throwing; the path is then used as given.
// Normalising is purely textual, so the folder need not exist.
std::string AbsoluteGeneric(const fs::path& p) {
  std::error_code ec;
  fs::path abs = p.is_absolute() ? p : fs::absolute(p, ec);
  if (ec) abs = p;
  return abs.lexically_normal().generic_string();
}

std::string DefaultPersistentDataPath() {
  if (std::string dir = EnvOrEmpty("DUZE_DATA_DIR"); !dir.empty()) return AbsoluteGeneric(dir);
  // A relative XDG_DATA_HOME is skipped, whereas a relative DUZE_DATA_DIR is accepted and made
  // absolute.
  if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
    return AbsoluteGeneric(fs::path(xdg) / "duze");
  if (std::string home = EnvOrEmpty("HOME"); !home.empty())
    return AbsoluteGeneric(fs::path(home) / ".local" / "share" / "duze");
  return AbsoluteGeneric(fs::temp_directory_path() / "duze");
}

}  // namespace

ApplicationState::ApplicationState()
    : persistentDataPath_(DefaultPersistentDataPath()),
      dataPath_(AbsoluteGeneric(DUZE_CONTENT_DIR)),
      streamingAssetsPath_(AbsoluteGeneric(fs::path(DUZE_CONTENT_DIR) / "streaming")),
      temporaryCachePath_(AbsoluteGeneric(fs::temp_directory_path() / "duze-cache")),
      commandLineArgs_{"duze"} {}

void ApplicationState::SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }

// Only records the request; a repeated call replaces the exit code.
void ApplicationState::Quit(int exitCode) {
  quitRequested_ = true;
  quitExitCode_ = exitCode;
}

// ---- Application facade ----

namespace {
// Looked up on every call rather than cached, so the facade follows a change of current services.
ApplicationState& State() { return PlatformServices::Current().application(); }
}  // namespace

const std::string& Application::persistentDataPath() { return State().persistentDataPath(); }
const std::string& Application::dataPath() { return State().dataPath(); }
const std::string& Application::streamingAssetsPath() { return State().streamingAssetsPath(); }
const std::string& Application::temporaryCachePath() { return State().temporaryCachePath(); }
bool Application::isDevelopmentBuild() { return State().isDevelopmentBuild(); }
const std::string& Application::identifier() { return State().identifier(); }
const std::string& Application::version() { return State().version(); }
const std::string& SystemInfo::operatingSystem() { return State().operatingSystem(); }
const std::string& SystemInfo::deviceName() { return State().machineName(); }
int Application::targetFrameRate() { return State().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { State().SetTargetFrameRate(fps); }
const std::vector<std::string>& Application::GetCommandLineArgs() { return State().commandLineArgs(); }
void Application::OpenURL(std::string_view url) { State().OpenURL(url); }
void Application::Quit(int exitCode) { State().Quit(exitCode); }

}  // namespace eng
