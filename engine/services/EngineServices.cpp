/*
 * Answers initialisation and configuration fetches from scripted values, on frames counted by the
 * world. A hook in the clocks phase calls Deliver, which settles a due initialisation first and
 * then passes the frame on to RemoteConfig, whose only notion of time is that number.
 */
#include "engine/services/EngineServices.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// After the clocks of phase 2, so an answer due in frame N sees that frame's count.
constexpr int kDeliveryOrder = 1000;
}  // namespace

void RemoteConfig::FetchConfigs(const std::map<std::string, std::string>&,
                                const std::map<std::string, std::string>&) {
  ++fetches_;
  // Counts from the last delivered frame: at frame 20 with 2 frames, the answer is due in frame
  // 22. Even with 0 frames it waits for a Deliver pass instead of arriving inside this call.
  due_.push_back(frame_ + scriptedFrames_);
}

std::string RemoteConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string(defaultValue) : it->second;
}

void RemoteConfig::ScriptFetch(ConfigOrigin origin, std::map<std::string, std::string> values, int frames) {
  scriptedOrigin_ = origin;
  scriptedValues_ = std::move(values);
  scriptedFrames_ = frames < 0 ? 0 : frames;
}

void RemoteConfig::Deliver(int64_t frame) {
  frame_ = frame;
  for (size_t i = 0; i < due_.size();) {
    if (due_[i] > frame) {
      ++i;
      continue;
    }
    // Removed before the event is raised, since a handler may fetch again and append to due_. The
    // index stays put because the next element has moved into this slot.
    due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
    // Each answer replaces the whole set, so a key it lacks falls back to the caller's default in
    // GetJson.
    values_.clear();
    for (const auto& [k, v] : scriptedValues_) values_.emplace(k, v);
    fetchCompleted.Raise(ConfigResponse{scriptedOrigin_});
  }
}

void Analytics::CustomData(std::string name, std::map<std::string, std::string> parameters) {
  events_.push_back({std::move(name), std::move(parameters)});
}

EngineServices::EngineServices(World& world) : world_(world) {
  remoteConfig_.frame_ = world.clocks().frameCount;
  hook_ = world.AddHook(
      Phase::Clocks, [this] { Deliver(); }, kDeliveryOrder);
}

EngineServices::~EngineServices() { world_.RemoveHook(hook_); }

EngineServices& EngineServices::Of(World& world) { return world.Service<EngineServices>(); }

EngineServices& EngineServices::Current() { return World::Require().Service<EngineServices>(); }

void EngineServices::ScriptInitialization(Answer answer, int frames) {
  answer_ = answer;
  frames_ = frames < 0 ? 0 : frames;
}

Task<> EngineServices::InitializeAsync() {
  if (init_) return init_->Task();
  init_.emplace();
  state_ = State::Initializing;
  // For Never, initDue_ stays at -1, which Deliver treats as nothing due, and the task stays
  // pending.
  if (answer_ != Answer::Never) {
    initDue_ = world_.clocks().frameCount + frames_;
    if (frames_ == 0) Deliver();
  }
  return init_->Task();
}

void EngineServices::Deliver() {
  const int64_t frame = world_.clocks().frameCount;
  if (init_ && initDue_ >= 0 && initDue_ <= frame) {
    // Cleared so that later frames do not settle the task again; the state changes before the task
    // completes, so code waiting on it sees the new state.
    initDue_ = -1;
    if (answer_ == Answer::Complete) {
      state_ = State::Initialized;
      init_->TrySetResult();
    } else {
      state_ = State::Failed;
      init_->TrySetException(
          std::make_exception_ptr(InvalidOperation("The engine services could not start.")));
    }
  }
  remoteConfig_.Deliver(frame);
}

}  // namespace eng
