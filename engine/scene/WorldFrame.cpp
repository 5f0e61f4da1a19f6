// The frame loop: clocks, application events, starts, physics steps, deferred destroys.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/routine/TimedWait.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

using detail::CurrentScope;
using detail::LogCurrentException;

namespace {

constexpr double kMaxPhysicsTimePerFrame = 1.0 / 3.0;
constexpr double kStepTolerance = 1e-9;
// From how many components on the per-step loops ask for memory ahead, and how far ahead.
constexpr size_t kPrefetchFrom = 2048;
constexpr size_t kPrefetchAhead = 8;

}  // namespace

// ---------------------------------------------------------------- clocks and app events

void World::SetTimeScale(float scale) {
  if (!(scale >= 0.f) || !std::isfinite(scale)) {
    Log::Error("Time scale must be finite and zero or positive.");
    return;
  }
  clocks_.timeScale = scale;
}

void World::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.f) || !std::isfinite(seconds)) {
    Log::Error("The fixed time step must be positive.");
    return;
  }
  clocks_.fixedDeltaTime = seconds;
}

void World::InjectPause(bool paused) { appEvents_.push_back({AppEventKind::Pause, paused}); }
void World::InjectQuit() { appEvents_.push_back({AppEventKind::Quit, false}); }
void World::RequestQuit() { platform_.application().Quit(); }

void World::DeliverAppEvents() {
  if (platform_.application().quitRequested() && !quitDelivered_) {
    quitDelivered_ = true;
    appEvents_.push_back({AppEventKind::Quit, false});
  }
  auto events = std::move(appEvents_);
  appEvents_.clear();
  for (const AppEvent& e : events) {
    if (e.kind == AppEventKind::Pause) {
      const size_t n = pauseList_.size();
      for (size_t i = 0; i < n; ++i) {
        Component* c = pauseList_[i];
        if (!c->activated_) continue;
        Guard(c, [&] { c->OnAppPause(e.paused); });
      }
      appPaused.Raise(e.paused);
    } else {
      const size_t n = quitList_.size();
      for (size_t i = 0; i < n; ++i) {
        Component* c = quitList_[i];
        if (!c->activated_) continue;
        Guard(c, [&] { c->OnAppQuit(); });
      }
      appQuitting.Raise();
      platform_.Shutdown();
      quitDone_ = true;
    }
  }
}

// ---------------------------------------------------------------- frame

void World::Frame(float unscaledDt) {
  if (inFrame_) throw InvalidOperation("World::Frame cannot run inside a frame.");
  CurrentScope scope(this, platform_);
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  ++frameSerial_;
  if (!(unscaledDt >= 0.f) || !std::isfinite(unscaledDt)) {
    Log::Error("A frame's delta time must be finite and zero or positive; the last valid one is used.");
    unscaledDt = clocks_.unscaledDeltaTime;
  }

  // 1
  DeliverAppEvents();
  RunHooks(Phase::AppEvents);

  // 2
  clocks_.frameCount += 1;
  clocks_.unscaledDeltaTime = unscaledDt;
  // Both factors are finite; only their product can still overflow.
  clocks_.deltaTime = std::min(unscaledDt * clocks_.timeScale, std::numeric_limits<float>::max());
  clocks_.time += clocks_.deltaTime;
  clocks_.unscaledTime += unscaledDt;
  clocks_.realtimeSinceStartup += unscaledDt;
  platform_.input().BeginFrame();
  RunHooks(Phase::Clocks);

  // 3
  AdvanceSceneRequests();
  RunHooks(Phase::SceneLoads);

  // 4
  RunPendingStarts();

  // 5
  RunPhysicsSteps();

  // 6
  RunStepList<&Component::Tick>(tickList_);

  // 7, 8
  RunHooks(Phase::Continuations);
  RunHooks(Phase::Animators);

  // 9
  RunStepList<&Component::LateTick>(lateList_);
  RunHooks(Phase::LateContinuations);

  // 10
  RunHooks(Phase::UiLayout);

  // 11
  RunHooks(Phase::EndOfFrame);
  RunDeferredDestroys();
  Compact();
}

template <auto StepFn>
void World::RunStepList(const std::vector<Component*>& list) {
  const auto run = [](Component* c) {
    if (!c->activated_ || !c->started_) return;
    try {
      (c->*StepFn)();
    } catch (...) {
      LogCurrentException(c);
    }
  };
  // Components added meanwhile are not started yet, so the size is taken once. The loop reads
  // the list through the pointer it starts with (reading it again from the world after every
  // call cost the loop an eighth of its time at 10,000 components): storage the list outgrows
  // meanwhile is kept until no loop runs (AppendToStepList), and entries are removed only by
  // the end-of-frame compaction.
  const size_t n = list.size();
  Component* const* const items = list.data();
  struct Walk {
    World& world;
    explicit Walk(World& w) : world(w) { ++world.stepListWalks_; }
    ~Walk() {
      if (--world.stepListWalks_ == 0) world.outgrownStepLists_.clear();
    }
  } walk(*this);
  // A large world does not fit the core's cache: its loop asks early for the lines the calls a
  // few components ahead will read (the table pointer and flags, and the line after them).
  const size_t prefetched = n >= kPrefetchFrom ? n - kPrefetchAhead : 0;
  size_t i = 0;
  for (; i < prefetched; ++i) {
    const char* ahead = reinterpret_cast<const char*>(items[i + kPrefetchAhead]);
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 64);
    run(items[i]);
  }
  for (; i < n; ++i) run(items[i]);
}

void World::RunPendingStarts() {
  if (startQueue_.empty()) return;
  std::vector<PendingStart> due;
  std::vector<PendingStart> later;
  for (const PendingStart& p : startQueue_) {
    (p.frameSerial < frameSerial_ ? due : later).push_back(p);
  }
  startQueue_ = std::move(later);
  for (const PendingStart& p : due) {
    Component* c = p.component;
    c->queuedForStart_ = false;
    if (!c->IsAlive() || c->started_) continue;
    // Disabled or inactive meanwhile: queued again by its next activation.
    if (!c->activated_) continue;
    c->started_ = true;
    if (c->Overrides(Step::Started)) Guard(c, [c] { c->OnStarted(); });
  }
}

void World::RunPhysicsSteps() {
  const double fixed = clocks_.fixedDeltaTime;
  physicsAccumulator_ += clocks_.deltaTime;
  const int maxSteps =
      std::max(1, static_cast<int>(std::floor(kMaxPhysicsTimePerFrame / fixed + kStepTolerance)));
  int steps = 0;
  while (physicsAccumulator_ + kStepTolerance >= fixed) {
    if (steps == maxSteps) {
      physicsAccumulator_ = std::fmod(physicsAccumulator_, fixed);
      break;
    }
    physicsAccumulator_ -= fixed;
    ++steps;
    const float savedDelta = clocks_.deltaTime;
    clocks_.deltaTime = clocks_.fixedDeltaTime;
    clocks_.fixedTime += fixed;
    clocks_.inFixedTimeStep = true;
    RunStepList<&Component::PhysicsTick>(physicsList_);
    RunHooks(Phase::PhysicsSimulation);
    RunHooks(Phase::PhysicsContacts);
    RunHooks(Phase::AfterPhysicsStep);
    clocks_.inFixedTimeStep = false;
    clocks_.deltaTime = savedDelta;
  }
  if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

size_t World::LiveObjectBound() const {
  size_t n = dataAssets_.size() + 1;
  for (const auto& o : objects_) n += 1 + o->components_.size();
  return n;
}

void World::RunDeferredDestroys() {
  if (pendingDestroys_.empty()) return;
  // Destroys requested by OnDestroyed steps run in further passes of this phase. Each pass that
  // goes on destroys something, so a chain longer than there are objects makes new ones as it
  // goes and has no end: it is cut with an error and the rest waits for the next frame.
  const size_t maxPasses = LiveObjectBound();
  for (size_t pass = 0; !pendingDestroys_.empty(); ++pass) {
    if (pass == maxPasses) {
      Log::Error("The deferred destroys of this frame went on for " + std::to_string(pass) +
                 " passes; the rest wait for the next frame.");
      break;
    }
    auto pending = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    std::vector<PendingDestroy> keep;
    bool any = false;
    for (auto& p : pending) {
      Object* o = p.slot->object;
      if (!o) continue;
      if (!WaitOver(clocks_.time, p.due)) {
        keep.push_back(std::move(p));
        continue;
      }
      DestroyNow(o);
      any = true;
    }
    // Requests made by OnDestroyed steps follow the kept ones.
    for (auto& p : pendingDestroys_) keep.push_back(std::move(p));
    pendingDestroys_ = std::move(keep);
    if (!any) break;
  }
}

void World::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  for (auto* list : {&tickList_, &physicsList_, &lateList_, &pauseList_, &quitList_}) {
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  }
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](const PendingStart& p) { return !p.component->IsAlive(); }),
                    startQueue_.end());
  for (auto& o : objects_) {
    if (o->IsAlive() && o->hasDeadComponents_) {
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(),
                              [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }),
               cs.end());
      o->hasDeadComponents_ = false;
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); }),
                 objects_.end());
  dataAssets_.erase(std::remove_if(dataAssets_.begin(), dataAssets_.end(),
                                   [](const std::unique_ptr<DataAsset>& a) { return !a->IsAlive(); }),
                    dataAssets_.end());
  retiredScenes_.clear();
  retiredTransforms_.clear();
}

}  // namespace eng
