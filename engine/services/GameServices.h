#pragma once
// eng::GameServices: the platform's game services of one world. Holds the saved-games client,
// which may be unavailable (the game-services package is missing), and the client's debug-log
// switch. Answers of the client are delivered at phase 2 of each frame, after the clocks.
//
//   auto& services = eng::GameServices::Of(world);
//   services.SetSavedGamesAvailable(false);         // the client is then absent
//   services.savedGames()->QueueAnswer(...);       // scripts the next answer
#include <memory>

#include "engine/services/SavedGamesClient.h"

namespace eng {

class World;

class GameServices {
 public:
  explicit GameServices(World& world);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // The services of the current world (World::Require()).
  [[nodiscard]] static GameServices& Current();
  [[nodiscard]] static GameServices& Of(World& world);

  // The client, or null when unavailable. Available by default.
  [[nodiscard]] SavedGamesClient* savedGames() { return available_ ? client_.get() : nullptr; }
  // The client whether or not it is available (tests script it before making it available).
  [[nodiscard]] SavedGamesClient& client() { return *client_; }
  void SetSavedGamesAvailable(bool available) { available_ = available; }

  [[nodiscard]] bool debugLogEnabled() const { return debugLog_; }
  void SetDebugLogEnabled(bool on) { debugLog_ = on; }

 private:
  World& world_;
  std::unique_ptr<SavedGamesClient> client_;
  int hook_ = 0;
  bool available_ = true;
  bool debugLog_ = false;
};

}  // namespace eng
