/*
 * Answers sign-in requests from scripted outcomes and drives the saved-games client from the
 * world's clock. Authenticate picks an answer and delivers it inside the call, queues it, or drops
 * it; a hook in the clocks phase then delivers the client's answers first and the due sign-ins
 * after them.
 */
#include "engine/services/GameServices.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// After the clocks of phase 2, so an answer due in frame N sees that frame's count.
constexpr int kDeliveryOrder = 1000;
}  // namespace

GameServices::GameServices(World& world) : world_(world), client_(std::make_unique<SavedGamesClient>()) {
  client_->SetFrame(world.clocks().frameCount);
  hook_ = world.AddHook(
      Phase::Clocks,
      [this] {
        const int64_t frame = world_.clocks().frameCount;
        client_->Deliver(frame);
        DeliverSignIns(frame);
      },
      kDeliveryOrder);
}

// The hook captures this object, so it must not outlive it.
GameServices::~GameServices() { world_.RemoveHook(hook_); }

GameServices& GameServices::Current() { return World::Require().Service<GameServices>(); }

GameServices& GameServices::Of(World& world) { return world.Service<GameServices>(); }

void GameServices::Authenticate(SignInCallback callback) {
  const int64_t frame = world_.clocks().frameCount;
  signInRequests_.push_back(frame);
  SignInAnswer answer = defaultSignIn_;
  if (!queuedSignIns_.empty()) {
    answer = queuedSignIns_.front();
    queuedSignIns_.erase(queuedSignIns_.begin());
  }
  // The request is already recorded and its queued answer used up; only the callback is dropped.
  if (answer.never) return;
  if (answer.frames == 0) {
    AnswerSignIn(answer.status, callback);
    return;
  }
  // A request in frame 40 answered after 10 frames is due in frame 50.
  pendingSignIns_.push_back({frame + answer.frames, answer.status, std::move(callback)});
}

// Marks the player as signed in before the callback, so the callback can rely on isAuthenticated,
// and does so even without a callback. Exceptions stop here so that the other sign-ins due in the
// frame are still answered.
void GameServices::AnswerSignIn(SignInStatus status, const SignInCallback& callback) {
  if (status == SignInStatus::Success) authenticated_ = true;
  if (!callback) return;
  try {
    callback(status);
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown failure in a sign-in callback");
  }
}

void GameServices::DeliverSignIns(int64_t frame) {
  // Taken out first: a callback may ask to sign in again.
  std::vector<PendingSignIn> due;
  for (auto it = pendingSignIns_.begin(); it != pendingSignIns_.end();) {
    if (it->due <= frame) {
      due.push_back(std::move(*it));
      it = pendingSignIns_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingSignIn& p : due) AnswerSignIn(p.status, p.callback);
}

}  // namespace eng
