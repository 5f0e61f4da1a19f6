/*
 * Builds and tears down the bundle of platform services and tracks the current one through a
 * single global pointer. While that pointer is null, Current falls back to a default instance
 * created on first use. The Screen functions look up the current bundle on each call, so they
 * follow an Install at once.
 */
#include "engine/platform/PlatformServices.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace eng {

namespace {
PlatformServices* g_current = nullptr;

PlatformServices& DefaultInstance() {
  static PlatformServices instance;
  return instance;
}
}  // namespace

// The resource root is computed once here, while preferences get a callback and so follow a later
// change of the persistent path. application_ is declared first, so it is ready for both.
PlatformServices::PlatformServices()
    : resources_(std::filesystem::path(application_.dataPath()) / "resources"),
      prefs_([this] { return application_.persistentDataPath(); }) {}

PlatformServices::~PlatformServices() {
  if (g_current == this) g_current = nullptr;
  // An exception leaving a destructor would end the program, so it is logged instead.
  try {
    Shutdown();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

PlatformServices& PlatformServices::Current() {
  return g_current != nullptr ? *g_current : DefaultInstance();
}

PlatformServices* PlatformServices::Install(PlatformServices* services) {
  PlatformServices* previous = g_current;
  g_current = services;
  return previous;
}

void PlatformServices::Shutdown() { prefs_.Flush(); }

// ---- Screen facade (its state has no source of its own) ----

namespace {
ScreenState& ScreenOf() { return PlatformServices::Current().screen(); }
}  // namespace

int Screen::width() { return ScreenOf().width(); }
int Screen::height() { return ScreenOf().height(); }
float Screen::dpi() { return ScreenOf().dpi(); }
const std::vector<Resolution>& Screen::resolutions() { return ScreenOf().resolutions(); }
Resolution Screen::currentResolution() { return ScreenOf().currentResolution(); }
int Screen::sleepTimeout() { return ScreenOf().sleepTimeout(); }
void Screen::SetSleepTimeout(int value) { ScreenOf().SetSleepTimeout(value); }

}  // namespace eng
