#pragma once
// eng::EngineServices: the platform's engine services of one world: initialisation, analytics
// and remote configuration. Nothing leaves the process: initialisation completes, fails or never
// answers as scripted, analytics events are recorded, and remote-configuration fetches answer
// with scripted values after a scripted number of frames (delivered at phase 2).
//
//   auto& services = eng::EngineServices::Of(world);
//   services.ScriptInitialization(eng::EngineServices::Answer::Fail, 2);
//   services.remoteConfig().ScriptFetch(eng::ConfigOrigin::Remote, {{"var_settings", "[...]"}});
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace eng {

class World;

// Where a fetched configuration came from.
enum class ConfigOrigin : int { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

class RemoteConfig {
 public:
  void SetCustomUserId(std::string id) { customUserId_ = std::move(id); }
  void SetEnvironmentId(std::string id) { environmentId_ = std::move(id); }
  [[nodiscard]] const std::string& customUserId() const { return customUserId_; }
  [[nodiscard]] const std::string& environmentId() const { return environmentId_; }

  // Starts a fetch; fetchCompleted is raised with the scripted answer (Default origin and no
  // values unless scripted) after the scripted frames.
  void FetchConfigs(const std::map<std::string, std::string>& userAttributes,
                    const std::map<std::string, std::string>& appAttributes);
  Event<void(const ConfigResponse&)> fetchCompleted;

  // The JSON text stored under key by the last answer, else defaultValue.
  [[nodiscard]] std::string GetJson(std::string_view key, std::string_view defaultValue) const;

  // Test scripting: the answer of the next fetches.
  void ScriptFetch(ConfigOrigin origin, std::map<std::string, std::string> values, int frames = 1);
  [[nodiscard]] int fetches() const { return fetches_; }

 private:
  friend class EngineServices;
  void Deliver(int64_t frame);

  std::string customUserId_;
  std::string environmentId_;
  std::map<std::string, std::string, std::less<>> values_;
  ConfigOrigin scriptedOrigin_ = ConfigOrigin::Default;
  std::map<std::string, std::string> scriptedValues_;
  int scriptedFrames_ = 1;
  std::vector<int64_t> due_;
  int64_t frame_ = 0;
  int fetches_ = 0;
};

struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class Analytics {
 public:
  void StartDataCollection() { collecting_ = true; }
  [[nodiscard]] bool collecting() const { return collecting_; }
  void CustomData(std::string name, std::map<std::string, std::string> parameters = {});
  [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return events_; }

 private:
  bool collecting_ = false;
  std::vector<AnalyticsEvent> events_;
};

class EngineServices {
 public:
  enum class Answer { Complete, Fail, Never };
  enum class State { Uninitialized, Initializing, Initialized, Failed };

  explicit EngineServices(World& world);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  [[nodiscard]] static EngineServices& Of(World& world);
  [[nodiscard]] static EngineServices& Current();

  // Starts the initialisation (once; later calls give the same task).
  Task<> InitializeAsync();
  [[nodiscard]] State state() const { return state_; }
  void ScriptInitialization(Answer answer, int frames = 1);

  [[nodiscard]] Analytics& analytics() { return analytics_; }
  [[nodiscard]] RemoteConfig& remoteConfig() { return remoteConfig_; }

 private:
  void Deliver();

  World& world_;
  int hook_ = 0;
  State state_ = State::Uninitialized;
  Answer answer_ = Answer::Complete;
  int frames_ = 1;
  int64_t initDue_ = -1;
  std::optional<CompletionSource<>> init_;
  Analytics analytics_;
  RemoteConfig remoteConfig_;
};

}  // namespace eng
