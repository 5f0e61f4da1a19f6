#pragma once
// eng::GameServices: the platform's game services of one world. Holds the saved-games client,
// which may be unavailable (the game-services package is missing), and the client's debug-log
// switch, and the player's sign-in. Answers of the client and of the sign-in are delivered at
// phase 2 of each frame, after the clocks.
//
//   auto& services = eng::GameServices::Of(world);
//   services.SetSavedGamesAvailable(false);         // the client is then absent
//   services.savedGames()->QueueAnswer(...);       // scripts the next answer
//   services.QueueSignInAnswer(eng::SignInAnswer::After(10, eng::SignInStatus::Canceled));
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/services/SavedGamesClient.h"

namespace eng {

class World;

// What a sign-in reports to its callback.
enum class SignInStatus : int32_t { Success = 0, InternalError = 1, Canceled = 2 };

// A scripted sign-in outcome: the status, delivered `frames` frames after the request (0: inside
// the request call), or never.
struct SignInAnswer {
  SignInStatus status = SignInStatus::Success;
  int frames = 1;
  bool never = false;

  [[nodiscard]] static SignInAnswer After(int frames, SignInStatus status = SignInStatus::Success) {
    SignInAnswer a;
    a.frames = frames < 0 ? 0 : frames;
    a.status = status;
    return a;
  }
  [[nodiscard]] static SignInAnswer Never() {
    SignInAnswer a;
    a.never = true;
    return a;
  }
};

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

  // --- sign-in ---
  using SignInCallback = std::function<void(SignInStatus)>;
  // Makes these services the platform's game-services provider; counted.
  void Activate() { ++activations_; }
  [[nodiscard]] bool isActivated() const { return activations_ > 0; }
  [[nodiscard]] int activationCount() const { return activations_; }
  // Signs the player in; the callback receives the next queued answer, else the default one
  // (success after one frame), in the frame it names. Exceptions of the callback are logged.
  void Authenticate(SignInCallback callback);
  // True once a sign-in has answered with success.
  [[nodiscard]] bool isAuthenticated() const { return authenticated_; }
  void SetDefaultSignInAnswer(SignInAnswer answer) { defaultSignIn_ = answer; }
  void QueueSignInAnswer(SignInAnswer answer) { queuedSignIns_.push_back(answer); }
  // The frame count at each sign-in request, in order.
  [[nodiscard]] const std::vector<int64_t>& signInRequests() const { return signInRequests_; }

 private:
  struct PendingSignIn {
    int64_t due = 0;
    SignInStatus status = SignInStatus::Success;
    SignInCallback callback;
  };
  void AnswerSignIn(SignInStatus status, const SignInCallback& callback);
  void DeliverSignIns(int64_t frame);

  World& world_;
  std::unique_ptr<SavedGamesClient> client_;
  int hook_ = 0;
  bool available_ = true;
  bool debugLog_ = false;
  int activations_ = 0;
  bool authenticated_ = false;
  SignInAnswer defaultSignIn_;
  std::vector<SignInAnswer> queuedSignIns_;
  std::vector<int64_t> signInRequests_;
  std::vector<PendingSignIn> pendingSignIns_;
};

}  // namespace eng
