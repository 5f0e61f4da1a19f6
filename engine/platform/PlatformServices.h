#pragma once
// The platform basics of one world, bundled: resources, application facts and requests, the
// monotonic clock, player preferences, screen, input snapshot and the shared random source.
// A world owns one and installs it as current for its lifetime; the static facades
// (Resources, Application, PlayerPrefs, Screen, Input, Stopwatch, Random::Shared) read the
// current one. When no world is live a default instance serves.
#include "engine/math/Random.h"
#include "engine/platform/ApplicationState.h"
#include "engine/platform/InputState.h"
#include "engine/platform/MonotonicClock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/ResourceStore.h"
#include "engine/platform/ScreenState.h"

namespace eng {

class PlatformServices {
 public:
  PlatformServices();
  // Saves unsaved preferences; stops being current if it still is.
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  [[nodiscard]] static PlatformServices& Current();
  // Makes `services` current (nullptr: the default instance) and returns the one it replaces
  // (nullptr when that was the default), so the caller can put it back.
  static PlatformServices* Install(PlatformServices* services);

  // Installs on construction, restores the previous current one on destruction.
  class Scope {
   public:
    explicit Scope(PlatformServices& services) : previous_(Install(&services)) {}
    ~Scope() { Install(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PlatformServices* previous_;
  };

  // Points the persistent data path somewhere else (tests: a temporary folder).
  void SetPersistentDataPath(std::string path) { application_.SetPersistentDataPath(std::move(path)); }
  // Writes what must survive the world (the preferences). The world calls it on quit.
  void Shutdown();

  [[nodiscard]] ResourceStore& resources() { return resources_; }
  [[nodiscard]] ApplicationState& application() { return application_; }
  [[nodiscard]] MonotonicClock& clock() { return clock_; }
  [[nodiscard]] PrefsStore& prefs() { return prefs_; }
  [[nodiscard]] ScreenState& screen() { return screen_; }
  [[nodiscard]] InputState& input() { return input_; }
  [[nodiscard]] Random& random() { return random_; }
  // Garbage-collection requests (GC::Collect) so far: there is nothing to collect.
  [[nodiscard]] int gcCollectCount() const { return gcCollectCount_; }
  void CountGcCollect() { ++gcCollectCount_; }

 private:
  ApplicationState application_;
  ResourceStore resources_;
  MonotonicClock clock_;
  PrefsStore prefs_;
  ScreenState screen_;
  InputState input_;
  Random random_;
  int gcCollectCount_ = 0;
};

}  // namespace eng
