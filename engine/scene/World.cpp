// The world itself: its life, the current-world stack, hooks and listeners, start-up.
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

using detail::CurrentScope;
using detail::LogCurrentException;
using detail::WorldStack;

namespace detail {

// Local static, so a world made during static initialisation still finds it built. The back is the
// current world; the pointers own nothing, so constructor and destructor keep the entries right.
std::vector<World*>& WorldStack() {
  static std::vector<World*> stack;
  return stack;
}

// Must be called from inside a catch block: the bare throw re-raises the exception in flight to
// sort it by type. With none in flight it would end the program through std::terminate.
void LogCurrentException(const Object* context) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, context);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception", context);
  }
}

}  // namespace detail

// ---------------------------------------------------------------- life

World::World()
    : platformOwner_(std::make_unique<PlatformServices>()),
      platform_(*platformOwner_),
      sceneRegistry_(std::make_unique<SceneRegistry>()),
      templateRegistry_(std::make_unique<TemplateRegistry>()),
      dataAssetRegistry_(std::make_unique<DataAssetRegistry>()),
      lookups_(std::make_unique<detail::WorldLookups>()) {
  WorldStack().push_back(this);
  previousPlatform_ = PlatformServices::Install(&platform_);
  // A new world already has a live, loaded scene with handle 1, so activeScene_ is set before
  // Boot. The raw pointer survives the move and later growth of scenes_, which holds unique_ptrs.
  auto first = std::make_unique<detail::SceneData>();
  first->handle = nextHandle_++;
  first->name = "Untitled";
  first->live = true;
  first->loaded = true;
  activeScene_ = first.get();
  scenes_.push_back(std::move(first));
}

void World::SetTargetFrameRate(int fps) { platform_.application().SetTargetFrameRate(fps); }
int World::targetFrameRate() { return platform_.application().targetFrameRate(); }
bool World::quitRequested() { return platform_.application().quitRequested(); }

World::~World() {
  tearingDown_ = true;
  // Services first: they may hold handles to objects and release them on the way out.
  while (!services_.empty()) services_.pop_back();
  // No steps run on teardown: the objects simply go.
  for (auto& o : objects_) {
    // Slots are emptied in full passes before objects_ is cleared, so a destructor that looks up a
    // neighbour through a shared slot gets null and not a freed object.
    for (auto& c : o->components_) c->slot_->object = nullptr;
    o->slot_->object = nullptr;
  }
  for (auto& a : dataAssets_) a->slot_->object = nullptr;
  lookups_->templateCache.clear();
  objects_.clear();
  dataAssets_.clear();
  auto& stack = WorldStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  // Members are freed after this body, so the services are switched while platform_ still exists.
  // With worlds A then B, destroying B installs A's services; destroying A while B is current
  // switches nothing.
  if (&PlatformServices::Current() == &platform_) {
    PlatformServices::Install(stack.empty() ? previousPlatform_ : &stack.back()->platform_);
  }
}

World* World::Current() {
  auto& stack = WorldStack();
  return stack.empty() ? nullptr : stack.back();
}

World& World::Require() {
  World* w = Current();
  if (!w) throw InvalidOperation("No engine world exists.");
  return *w;
}

void World::MakeCurrent() {
  auto& stack = WorldStack();
  // Removed first so the world stands on the stack once: A, B, C becomes B, C, A when A is made
  // current.
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  stack.push_back(this);
  PlatformServices::Install(&platform_);
}

// ---------------------------------------------------------------- guards and hooks

int World::AddHook(Phase phase, std::function<void()> hook, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  const int id = nextHookId_++;
  auto h = std::make_shared<Hook>(Hook{id, order, std::move(hook), false});
  // upper_bound lands after equal orders, which keeps registration order among them: with orders
  // 0, 0, 5 listed, a new 0 goes in at index 2.
  auto pos = std::upper_bound(list.begin(), list.end(), order,
                              [](int o, const std::shared_ptr<Hook>& x) { return o < x->order; });
  list.insert(pos, std::move(h));
  return id;
}

void World::RemoveHook(int id) {
  for (auto& list : hooks_) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;  // a pass already under way skips it
        // This drops the list's share alone; a snapshot in use holds another, so a hook can remove
        // itself while its function runs.
        list.erase(it);
        return;
      }
    }
  }
}

void World::RunHooks(Phase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  if (list.empty()) return;
  // Phases do not nest, so one reused snapshot per phase keeps a warm frame free of
  // allocations while hooks may still be added or removed during the pass.
  auto& snapshot = hookSnapshots_[static_cast<int>(phase)];
  snapshot.assign(list.begin(), list.end());
  for (auto& h : snapshot) {
    if (h->removed) continue;
    try {
      h->fn();
    } catch (...) {
      LogCurrentException(nullptr);
    }
  }
  snapshot.clear();
}

int World::AddComponentListener(std::function<void(Component&, ComponentStop)> listener) {
  const int id = nextHookId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveComponentListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
  }
}

void World::Notify(Component& c, ComponentStop why) {
  if (listeners_.empty()) return;
  // Copied so that a listener may add or remove listeners. There is no removed mark here, so one
  // taken off during the pass is still called for this component.
  auto snapshot = listeners_;
  for (auto& [id, fn] : snapshot) {
    try {
      fn(c, why);
    } catch (...) {
      LogCurrentException(&c);
    }
  }
}

// ---------------------------------------------------------------- start-up

void World::AddStartupHook(StartupStage stage, std::function<void()> hook) {
  startupHooks_[static_cast<int>(stage)].push_back(std::move(hook));
}

void World::Boot(std::string_view firstScene) {
  if (booted_) throw InvalidOperation("The world has already started up.");
  // Set before the hooks run, so a Boot call from inside one throws, and a start whose scene was
  // refused cannot be repeated.
  booted_ = true;
  CurrentScope scope(this, platform_);
  auto runStage = [this](StartupStage stage) {
    // Copied because a hook may register more and make the vector reallocate. One added for the
    // running stage is not run; one added for a later stage is.
    auto hooks = startupHooks_[static_cast<int>(stage)];
    for (auto& h : hooks) {
      try {
        h();
      } catch (...) {
        LogCurrentException(nullptr);
      }
    }
  };
  runStage(StartupStage::Earliest);
  runStage(StartupStage::BeforeFirstScene);
  const SceneRegistry::Builder* builder = sceneRegistry_->Find(firstScene);
  if (!builder) {
    Log::Error("Scene '" + std::string(firstScene) +
               "' couldn't be loaded because it is not in the build list.");
    runStage(StartupStage::AfterFirstScene);
    return;
  }
  if (!sceneRegistry_->Check(firstScene)) {
    runStage(StartupStage::AfterFirstScene);
    return;
  }
  // The first scene is announced after the after-first-scene hooks, so they can subscribe.
  detail::SceneData* scene = BuildScene(std::string(firstScene), LoadSceneMode::Single, false);
  runStage(StartupStage::AfterFirstScene);
  // The loaded flag is read after the hooks have run, so a scene no longer loaded by then is not
  // announced.
  if (scene && scene->loaded) sceneLoaded.Raise(Handle(scene), LoadSceneMode::Single);
}

}  // namespace eng
