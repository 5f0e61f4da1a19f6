#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {

namespace {

std::vector<World*>& WorldStack() {
  static std::vector<World*> stack;
  return stack;
}

// Makes a world (and its platform services) current while a frame or a boot runs.
class CurrentScope {
 public:
  CurrentScope(World* w, PlatformServices& platform) : platform_(platform) { WorldStack().push_back(w); }
  ~CurrentScope() {
    auto& stack = WorldStack();
    if (!stack.empty()) stack.pop_back();
  }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  PlatformServices::Scope platform_;
};

constexpr double kMaxPhysicsTimePerFrame = 1.0 / 3.0;
constexpr double kStepTolerance = 1e-9;
constexpr int kMaxDestroyPasses = 64;

void LogCurrentException(const Object* context) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, context);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown exception", context);
  }
}

}  // namespace

// ---------------------------------------------------------------- life

World::World() {
  WorldStack().push_back(this);
  previousPlatform_ = PlatformServices::Install(&platform_);
  auto first = std::make_unique<detail::SceneData>();
  first->handle = nextHandle_++;
  first->name = "Untitled";
  first->live = true;
  first->loaded = true;
  activeScene_ = first.get();
  scenes_.push_back(std::move(first));
}

World::~World() {
  tearingDown_ = true;
  // Services first: they may hold handles to objects and release them on the way out.
  while (!services_.empty()) services_.pop_back();
  // No steps run on teardown: the objects simply go.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->slot_->object = nullptr;
    o->slot_->object = nullptr;
  }
  for (auto& a : dataAssets_) a->slot_->object = nullptr;
  templateCache_.clear();
  objects_.clear();
  dataAssets_.clear();
  auto& stack = WorldStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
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
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  stack.push_back(this);
  PlatformServices::Install(&platform_);
}

// ---------------------------------------------------------------- guards and hooks

template <class F>
void World::Guard(Component* context, F&& f) {
  try {
    f();
  } catch (...) {
    LogCurrentException(context);
  }
}

int World::AddHook(Phase phase, std::function<void()> hook, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  const int id = nextHookId_++;
  auto h = std::make_shared<Hook>(Hook{id, order, std::move(hook), false});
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
  auto snapshot = listeners_;
  for (auto& [id, fn] : snapshot) {
    try {
      fn(c, why);
    } catch (...) {
      LogCurrentException(&c);
    }
  }
}

// ---------------------------------------------------------------- clocks and app events

void World::SetTimeScale(float scale) {
  if (!(scale >= 0.f)) {
    Log::Error("Time scale must be zero or positive.");
    return;
  }
  clocks_.timeScale = scale;
}

void World::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.f)) {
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
  if (!(unscaledDt >= 0.f)) unscaledDt = 0.f;

  // 1
  DeliverAppEvents();
  RunHooks(Phase::AppEvents);

  // 2
  clocks_.frameCount += 1;
  clocks_.unscaledDeltaTime = unscaledDt;
  clocks_.deltaTime = unscaledDt * clocks_.timeScale;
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
  // Components added meanwhile are not started yet, so the size is taken once.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->activated_ || !c->started_) continue;
    try {
      (c->*StepFn)();
    } catch (...) {
      LogCurrentException(c);
    }
  }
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

void World::RunDeferredDestroys() {
  for (int pass = 0; pass < kMaxDestroyPasses && !pendingDestroys_.empty(); ++pass) {
    auto pending = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    std::vector<PendingDestroy> keep;
    bool any = false;
    for (auto& p : pending) {
      Object* o = p.slot->object;
      if (!o) continue;
      if (p.due > clocks_.time) {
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

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(std::string name, detail::SceneData* scene, Transform* parent,
                              const TransformKind* kind) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* o = owned.get();
  o->creationSerial_ = nextSerial_++;
  objects_.push_back(std::move(owned));
  if (kind && kind->make) {
    auto* t = static_cast<Transform*>(kind->make());
    o->Attach(std::unique_ptr<Component>(t), kind->mask, kind->make);
    o->transform_ = t;
  } else {
    auto* t = new Transform();
    o->Attach(std::unique_ptr<Component>(t), detail::StepMaskOf<Transform>(), detail::FactoryOf<Transform>());
    o->transform_ = t;
  }
  Transform* t = o->transform_;
  if (parent) {
    o->scene_ = parent->sceneObject()->scene_;
    t->parent_ = parent;
    parent->children_.push_back(t);
  } else {
    o->scene_ = scene;
    if (scene) scene->roots.push_back(o);
  }
  const bool parentActive = parent ? parent->sceneObject()->activeInHierarchy_ : SceneLive(o);
  o->activeInHierarchy_ = o->activeSelf_ && parentActive;
  return o;
}

Ref<SceneObject> World::CreateObject(std::string name, TransformKind kind) {
  return Ref<SceneObject>(NewObject(std::move(name), ActiveSceneForNewObjects(), nullptr, &kind));
}

detail::SceneData* World::ActiveSceneForNewObjects() {
  if (!activeScene_) SetActiveScene(CreateScene("Untitled"));
  return activeScene_;
}

void World::RegisterComponent(Component* c) {
  c->world_ = this;
  c->creationSerial_ = nextSerial_++;
  constexpr StepMask uiSteps = StepBit(Step::GroupStateChanged) | StepBit(Step::BeforeParentChanged) |
                               StepBit(Step::ParentChanged) | StepBit(Step::CanvasParentChanged) |
                               StepBit(Step::RectTransformDimensionsChange);
  if ((c->stepMask_ & uiSteps) != 0) hasUiStepReceivers_ = true;
  if (c->Overrides(Step::Tick)) tickList_.push_back(c);
  if (c->Overrides(Step::PhysicsTick)) physicsList_.push_back(c);
  if (c->Overrides(Step::LateTick)) lateList_.push_back(c);
  if (c->Overrides(Step::AppPause)) pauseList_.push_back(c);
  if (c->Overrides(Step::AppQuit)) quitList_.push_back(c);
}

void World::KillComponent(Component* c) {
  c->activated_ = false;
  c->slot_->object = nullptr;
  c->owner_->hasDeadComponents_ = true;
  needsCompaction_ = true;
}

void World::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    (void)t;
    Log::Error("Destroying a Transform is not allowed: destroy its scene object instead.", object);
    return;
  }
  object->destroyPending_ = true;
  const double due = clocks_.time + (delay > 0.f ? static_cast<double>(delay) : 0.0);
  pendingDestroys_.push_back({object->slot_, due});
}

void World::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed: destroy its scene object instead.", object);
    return;
  }
  DestroyNow(object);
}

void World::DestroyNow(Object* object) {
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  } else if (object->IsAlive()) {
    object->slot_->object = nullptr;
    for (auto it = dataAssetCache_.begin(); it != dataAssetCache_.end(); ++it) {
      if (it->second == object) {
        dataAssetCache_.erase(it);
        break;
      }
    }
    needsCompaction_ = true;
  }
}

void World::DestroyComponentNow(Component* c) {
  if (!c->IsAlive() || c->destroying_) return;
  if (c == c->owner_->transform_) return;
  c->destroying_ = true;
  if (c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
  if (c->created_) Guard(c, [c] { c->OnDestroyed(); });
  Notify(*c, ComponentStop::Destroyed);
  KillComponent(c);
}

void World::DestroyObjectNow(SceneObject* root) {
  if (!root->IsAlive() || root->destroying_) return;
  std::vector<SceneObject*> subtree;
  root->CollectSubtree(subtree, true);
  for (SceneObject* o : subtree) o->destroying_ = true;
  // OnDeactivated for the whole subtree first, then OnDestroyed.
  if (root->activeInHierarchy_) {
    std::vector<SceneObject*> changed;
    for (SceneObject* o : subtree) {
      if (o->activeInHierarchy_) {
        o->activeInHierarchy_ = false;
        changed.push_back(o);
      }
    }
    RunDeactivation(changed);
  }
  for (SceneObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->IsAlive() || c->destroying_) continue;
      c->destroying_ = true;
      if (c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
      if (c->created_) Guard(c, [c] { c->OnDestroyed(); });
      Notify(*c, ComponentStop::Destroyed);
    }
  }
  // Detach the root, then mark everything gone (memory goes at the end of the frame).
  Transform* t = root->transform_;
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else if (root->scene_) {
    auto& roots = root->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->IsAlive()) KillComponent(c.get());
    }
    o->activeInHierarchy_ = false;
    o->slot_->object = nullptr;
  }
  for (auto it = templateCache_.begin(); it != templateCache_.end();) {
    it = it->second ? std::next(it) : templateCache_.erase(it);
  }
  needsCompaction_ = true;
}

// ---------------------------------------------------------------- activation

bool World::SceneLive(const SceneObject* o) { return o->scene_ && o->scene_->live; }

void World::CollectFlagChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed) {
  const bool now = o->activeSelf_ && parentActive && o->IsAlive();
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  changed.push_back(o);
  for (Transform* child : o->transform_->children_) {
    CollectFlagChanges(child->sceneObject(), now, changed);
  }
}

void World::RefreshHierarchy(SceneObject* root) {
  Transform* parent = root->transform_->parent_;
  const bool parentActive = parent ? parent->sceneObject()->activeInHierarchy_ : SceneLive(root);
  std::vector<SceneObject*> changed;
  CollectFlagChanges(root, parentActive, changed);
  if (changed.empty()) return;
  if (changed.front()->activeInHierarchy_) {
    RunActivation(changed);
  } else {
    RunDeactivation(changed);
  }
}

void World::RunActivation(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    // A step may have deactivated or destroyed what comes later in the pass.
    if (!o->IsAlive() || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy_) break;
      Component* c = o->components_[i].get();
      if (!c->IsAlive()) continue;
      ActivateComponent(c);
    }
  }
}

void World::ActivateComponent(Component* c) {
  SceneObject* o = c->owner_;
  if (!c->created_) {
    c->created_ = true;
    Guard(c, [c] { c->OnCreated(); });
    if (!c->IsAlive() || !o->activeInHierarchy_) return;
  }
  if (!c->enabled_ || c->activated_) return;
  c->activated_ = true;
  const StepMask running =
      StepBit(Step::Started) | StepBit(Step::Tick) | StepBit(Step::PhysicsTick) | StepBit(Step::LateTick);
  if (!c->started_ && !c->queuedForStart_ && (c->stepMask_ & running) != 0) {
    c->queuedForStart_ = true;
    startQueue_.push_back({c, frameSerial_});
  }
  Guard(c, [c] { c->OnActivated(); });
}

void World::DeactivateComponent(Component* c, ComponentStop why) {
  if (!c->activated_) return;
  c->activated_ = false;
  Guard(c, [c] { c->OnDeactivated(); });
  Notify(*c, why);
}

void World::RunDeactivation(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->IsAlive()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->IsAlive() && c->activated_) DeactivateComponent(c, ComponentStop::Deactivated);
    }
  }
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  if (!c->IsAlive() || !c->owner_->activeInHierarchy_) return;
  if (enabled) {
    ActivateComponent(c);
  } else {
    DeactivateComponent(c, ComponentStop::Disabled);
  }
}

// ---------------------------------------------------------------- hierarchy

std::vector<SceneObject*>& World::SiblingsOf(Transform* t) {
  // Only for roots: children live in the parent's list.
  return t->sceneObject()->scene_->roots;
}

void World::MoveToScene(SceneObject* o, detail::SceneData* scene) {
  o->scene_ = scene;
  for (Transform* child : o->transform_->children_) MoveToScene(child->sceneObject(), scene);
}

void World::Reparent(Transform* child, Transform* parent, int siblingIndex) {
  SceneObject* o = child->sceneObject();
  // Out of the old place.
  if (child->parent_) {
    auto& siblings = child->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  } else if (o->scene_) {
    auto& roots = o->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
  }
  // Into the new one.
  child->parent_ = parent;
  if (parent) {
    auto& siblings = parent->children_;
    const int n = static_cast<int>(siblings.size());
    const int at = siblingIndex < 0 || siblingIndex > n ? n : siblingIndex;
    siblings.insert(siblings.begin() + at, child);
    MoveToScene(o, parent->sceneObject()->scene_);
  } else if (o->scene_) {
    auto& roots = o->scene_->roots;
    const int n = static_cast<int>(roots.size());
    const int at = siblingIndex < 0 || siblingIndex > n ? n : siblingIndex;
    roots.insert(roots.begin() + at, o);
  }
  RefreshHierarchy(o);
}

detail::SceneData* World::PersistentData() {
  if (!persistent_) {
    persistent_ = std::make_unique<detail::SceneData>();
    persistent_->handle = nextHandle_++;
    persistent_->name = "Persistent";
    persistent_->kind = detail::SceneData::Kind::Persistent;
    persistent_->live = true;
    persistent_->loaded = true;
  }
  return persistent_.get();
}

Scene World::persistentScene() { return Handle(PersistentData()); }

void World::MakePersistent(SceneObject* o) {
  SceneObject* root = o;
  while (root->transform_->parent_) root = root->transform_->parent_->sceneObject();
  if (!root->scene_ || root->scene_->kind == detail::SceneData::Kind::Templates) {
    Log::Warning("Only objects in a scene can be kept across loads.", o);
    return;
  }
  detail::SceneData* target = PersistentData();
  if (root->scene_ == target) return;
  auto& roots = root->scene_->roots;
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  target->roots.push_back(root);
  MoveToScene(root, target);
}

// ---------------------------------------------------------------- finding

std::vector<SceneObject*> World::Objects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (!o->IsAlive() || !SceneLive(o.get())) continue;
    if (!includeInactive && !o->activeInHierarchy_) continue;
    out.push_back(o.get());
  }
  return out;
}

Ref<SceneObject> World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return {};
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects_) {
      if (o->IsAlive() && o->activeInHierarchy_ && o->name() == nameOrPath) return Ref<SceneObject>(o.get());
    }
    return {};
  }
  // A path: the first segment names an active root ("/a/b" is the same as "a/b").
  std::string_view path = nameOrPath;
  if (path.front() == '/') path.remove_prefix(1);
  const size_t cut = path.find('/');
  const std::string_view first = path.substr(0, cut);
  const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  for (const auto& o : objects_) {
    if (!o->IsAlive() || !o->activeInHierarchy_ || o->transform_->parent_ || o->name() != first) continue;
    if (rest.empty()) return Ref<SceneObject>(o.get());
    Transform* t = o->transform_->Find(rest);
    if (t && t->sceneObject()->activeInHierarchy_) return Ref<SceneObject>(t->sceneObject());
  }
  return {};
}

Ref<SceneObject> World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) return Ref<SceneObject>(o.get());
  }
  return {};
}

std::vector<Ref<SceneObject>> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Ref<SceneObject>> out;
  for (const auto& o : objects_) {
    if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) out.emplace_back(o.get());
  }
  return out;
}

// ---------------------------------------------------------------- copies

SceneObject* World::CloneTree(SceneObject* source, RefRemap& remap, std::vector<Component*>& made) {
  // The copy keeps the transform's kind.
  const Transform* st = source->transform_;
  const TransformKind kind{st->factory_, st->stepMask_, &typeid(*st)};
  SceneObject* copy = NewObject(source->name(), nullptr, nullptr, &kind);
  copy->tag_ = source->tag_;
  copy->layer_ = source->layer_;
  copy->activeSelf_ = source->activeSelf_;
  copy->SetHideFlags(source->hideFlags());
  copy->transform_->CopyStoredFrom(*source->transform_);
  remap.Add(source, copy);
  remap.Add(source->transform_, copy->transform_);
  for (const auto& c : source->components_) {
    if (!c->IsAlive() || c.get() == source->transform_) continue;
    Component* fresh = c->factory_();
    fresh->enabled_ = c->enabled_;
    copy->Attach(std::unique_ptr<Component>(fresh), c->stepMask_, c->factory_);
    remap.Add(c.get(), fresh);
    made.push_back(fresh);
  }
  for (Transform* child : source->transform_->children_) {
    SceneObject* childCopy = CloneTree(child->sceneObject(), remap, made);
    childCopy->transform_->parent_ = copy->transform_;
    copy->transform_->children_.push_back(childCopy->transform_);
  }
  return copy;
}

Ref<SceneObject> World::InstantiateImpl(SceneObject* original, Transform* parent, bool worldPositionStays,
                                        RefRemap& remap, const Pose* pose, detail::SceneData* rootScene,
                                        bool cloneName) {
  if (!original || !original->IsAlive())
    throw ArgumentError("The object you want to instantiate is absent.", "original");
  const Vector3 worldPos = original->transform_->position();
  const Quaternion worldRot = original->transform_->rotation();
  const Vector3 worldScale = original->transform_->lossyScale();
  // Refuse before anything is made: a half-built copy would linger.
  {
    std::vector<SceneObject*> subtree;
    original->CollectSubtree(subtree, true);
    for (SceneObject* o : subtree) {
      for (const auto& c : o->components_) {
        if (c->IsAlive() && c.get() != o->transform_ && !c->factory_) {
          throw NotSupported("A component of '" + o->name() +
                             "' cannot be copied: it has no default constructor.");
        }
      }
    }
  }
  std::vector<Component*> made;
  SceneObject* copy = CloneTree(original, remap, made);
  if (cloneName) copy->SetName(original->name() + "(Clone)");
  // Stored fields first, then the handles among them.
  std::vector<std::pair<Component*, const Component*>> pairs;
  {
    std::vector<SceneObject*> from;
    std::vector<SceneObject*> to;
    original->CollectSubtree(from, true);
    copy->CollectSubtree(to, true);
    for (SceneObject* o : from) {
      for (const auto& c : o->components_) {
        if (!c->IsAlive() || c.get() == o->transform_) continue;
        if (Object* mapped = remap.Find(c.get()))
          pairs.emplace_back(static_cast<Component*>(mapped), c.get());
      }
    }
  }
  for (auto& [dst, src] : pairs) dst->CopyStoredFrom(*src);
  for (auto& [dst, src] : pairs) dst->RemapStoredRefs(remap);
  // Place it, then bring it to life.
  Transform* t = copy->transform_;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    MoveToScene(copy, parent->sceneObject()->scene_);
    if (worldPositionStays) {
      t->SetPosition(worldPos);
      t->SetRotation(worldRot);
    }
  } else {
    detail::SceneData* scene = rootScene ? rootScene : ActiveSceneForNewObjects();
    MoveToScene(copy, scene);
    scene->roots.push_back(copy);
    t->localPosition_ = worldPos;
    t->localRotation_ = worldRot;
    t->localScale_ = worldScale;
  }
  // The steps see the final pose.
  if (pose) t->SetPositionAndRotation(pose->position, pose->rotation);
  RefreshHierarchy(copy);
  return Ref<SceneObject>(copy);
}

Ref<SceneObject> World::Instantiate(const Ref<SceneObject>& original, Transform* parent,
                                    bool worldPositionStays) {
  RefRemap remap;
  return InstantiateImpl(original.operator->(), parent, worldPositionStays, remap);
}

Ref<SceneObject> World::Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
  RefRemap remap;
  const Pose pose{position, rotation};
  return InstantiateImpl(original.operator->(), parent, false, remap, &pose);
}

Ref<SceneObject> World::LoadTemplate(std::string_view path) {
  auto it = templateCache_.find(path);
  if (it != templateCache_.end() && it->second) return it->second;
  const TemplateRegistry::Builder* builder = templateRegistry_.Resolve(path);
  if (!builder) return {};
  if (!templateArea_) {
    templateArea_ = std::make_unique<detail::SceneData>();
    templateArea_->handle = nextHandle_++;
    templateArea_->name = "Templates";
    templateArea_->kind = detail::SceneData::Kind::Templates;
  }
  const size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  SceneObject* root = NewObject(std::move(name), templateArea_.get(), nullptr);
  Ref<SceneObject> ref(root);
  templateCache_[std::string(path)] = ref;
  ObjectBuilder b(root);
  try {
    (*builder)(b);
  } catch (...) {
    // A template that failed to build is refused whole, not kept half made.
    LogCurrentException(nullptr);
    templateCache_.erase(std::string(path));
    DestroyObjectNow(root);
    return {};
  }
  return ref;
}

Ref<SceneObject> World::InstantiateTemplate(std::string_view path, Transform* parent) {
  Ref<SceneObject> t = LoadTemplate(path);
  if (!t) {
    Log::Error("No template is registered at '" + std::string(path) + "'.");
    return {};
  }
  return Instantiate(t, parent, false);
}

// ---------------------------------------------------------------- data assets

DataAsset* World::FindDataAsset(std::string_view name) {
  auto it = dataAssetCache_.find(name);
  if (it != dataAssetCache_.end() && it->second->IsAlive()) return it->second;
  const DataAssetRegistry::Factory* factory = dataAssetRegistry_.Find(name);
  if (!factory) return nullptr;
  std::unique_ptr<DataAsset> asset = (*factory)();
  if (!asset) return nullptr;
  DataAsset* raw = asset.get();
  AdoptDataAsset(std::move(asset), std::string(name));
  dataAssetCache_[std::string(name)] = raw;
  return raw;
}

bool World::DataAssetExists(std::string_view name) const { return dataAssetRegistry_.Contains(name); }

void World::AdoptDataAsset(std::unique_ptr<DataAsset> asset, std::string name) {
  asset->world_ = this;
  if (!name.empty()) asset->SetName(std::move(name));
  dataAssets_.push_back(std::move(asset));
}

// ---------------------------------------------------------------- scenes

detail::SceneData* World::FindScene(int handle) const {
  for (const auto& s : scenes_) {
    if (s->handle == handle) return s.get();
  }
  if (persistent_ && persistent_->handle == handle) return persistent_.get();
  return nullptr;
}

bool World::UnloadPending(const detail::SceneData* scene) const {
  if (scene->unloading) return true;
  for (const auto& r : sceneRequests_) {
    if (r.kind == SceneRequest::Kind::Unload && r.handle == scene->handle) return true;
  }
  return false;
}

detail::SceneData* World::FindSceneBy(const std::function<bool(const detail::SceneData&)>& match) const {
  // The newest copy that is staying: a reload (unload X, load X) finds the new X. With only
  // copies on their way out, the newest of them.
  detail::SceneData* leaving = nullptr;
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    detail::SceneData* s = it->get();
    if (!match(*s)) continue;
    if (!UnloadPending(s)) return s;
    if (!leaving) leaving = s;
  }
  return leaving;
}

detail::SceneData* World::FindLoadedSceneByName(std::string_view name) const {
  return FindSceneBy(
      [name](const detail::SceneData& s) { return s.name == name && s.loaded && !s.unloading; });
}

Scene World::Handle(const detail::SceneData* data) const {
  if (!data) return {};
  return Scene(const_cast<World*>(this), data->handle, data->name, data->buildIndex);
}

Scene World::GetActiveScene() const { return Handle(activeScene_); }

void World::SetActiveSceneData(detail::SceneData* scene) {
  if (scene == activeScene_) return;
  const Scene before = Handle(activeScene_);
  activeScene_ = scene;
  activeSceneChanged.Raise(before, Handle(scene));
}

bool World::SetActiveScene(const Scene& scene) {
  if (scene.world_ != this) return false;
  detail::SceneData* data = FindScene(scene.handle_);
  if (!data || !data->loaded || data->unloading || data->kind != detail::SceneData::Kind::Normal)
    return false;
  SetActiveSceneData(data);
  return true;
}

int World::sceneCount() const {
  int n = 0;
  for (const auto& s : scenes_) {
    if (s->loaded) ++n;
  }
  return n;
}

Scene World::GetSceneAt(int index) const {
  int n = 0;
  for (const auto& s : scenes_) {
    if (!s->loaded) continue;
    if (n == index) return Handle(s.get());
    ++n;
  }
  throw ArgumentOutOfRange("index");
}

Scene World::GetSceneByName(std::string_view name) const {
  return Handle(FindSceneBy([name](const detail::SceneData& s) { return s.name == name; }));
}

Scene World::GetSceneByBuildIndex(int buildIndex) const {
  if (buildIndex < 0) return {};
  return Handle(FindSceneBy([buildIndex](const detail::SceneData& s) { return s.buildIndex == buildIndex; }));
}

Scene World::CreateScene(std::string name) {
  auto data = std::make_unique<detail::SceneData>();
  data->handle = nextHandle_++;
  data->name = std::move(name);
  data->live = true;
  data->loaded = true;
  detail::SceneData* raw = data.get();
  scenes_.push_back(std::move(data));
  return Handle(raw);
}

void World::SetAsyncLoadFrames(std::string_view sceneName, int frames) {
  asyncFramesByScene_[std::string(sceneName)] = frames < 1 ? 1 : frames;
}

int World::LoadFramesFor(std::string_view name) const {
  auto it = asyncFramesByScene_.find(name);
  return it == asyncFramesByScene_.end() ? asyncLoadFrames_ : it->second;
}

std::shared_ptr<AsyncOperation> World::QueueLoad(std::string_view name, LoadSceneMode mode, bool async) {
  if (!sceneRegistry_.Contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  if (!sceneRegistry_.Check(name)) return nullptr;  // a refused scene file, already logged
  // A single load replaces every scene: refused unloads of the last scene made before it in
  // this frame are taken over by it.
  if (mode == LoadSceneMode::Single) lastSceneUnloads_.clear();
  SceneRequest r;
  r.kind = SceneRequest::Kind::Load;
  r.name = std::string(name);
  r.mode = mode;
  r.framesTotal = async ? LoadFramesFor(name) : 1;
  r.framesLeft = r.framesTotal;
  r.op = std::make_shared<AsyncOperation>();
  auto op = r.op;
  sceneRequests_.push_back(std::move(r));
  return op;
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) { QueueLoad(name, mode, false); }

void World::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string& name = sceneRegistry_.NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no such index.");
    return;
  }
  QueueLoad(name, mode, false);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const std::string& name = sceneRegistry_.NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no such index.");
    return nullptr;
  }
  return QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const Scene& scene) {
  detail::SceneData* data = scene.world_ == this ? FindScene(scene.handle_) : nullptr;
  if (!data || !data->loaded || data->unloading || data->kind != detail::SceneData::Kind::Normal) {
    Log::Warning("Scene '" + scene.name() + "' cannot be unloaded: it is not loaded.");
    return nullptr;
  }
  int others = 0;
  for (const auto& s : scenes_) {
    if (s.get() != data && s->loaded && !s->unloading) ++others;
  }
  for (const auto& r : sceneRequests_) {
    if (r.kind == SceneRequest::Kind::Unload && r.handle == data->handle) return r.op;
    if (r.kind == SceneRequest::Kind::Unload) --others;
  }
  if (others <= 0) {
    // Refused; the warning waits for the scene pass, since a single load may still follow.
    lastSceneUnloads_.push_back(data->name);
    return nullptr;
  }
  SceneRequest r;
  r.kind = SceneRequest::Kind::Unload;
  r.name = data->name;
  r.handle = data->handle;
  r.op = std::make_shared<AsyncOperation>();
  auto op = r.op;
  sceneRequests_.push_back(std::move(r));
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name) {
  detail::SceneData* data = FindLoadedSceneByName(name);
  if (!data) {
    Log::Warning("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded.");
    return nullptr;
  }
  return UnloadSceneAsync(Handle(data));
}

void World::AdvanceSceneRequests() {
  for (const std::string& name : lastSceneUnloads_)
    Log::Warning("Unloading the last loaded scene '" + name + "' is not supported.");
  lastSceneUnloads_.clear();
  if (sceneRequests_.empty()) return;
  // Requests made while this runs (in scene-loaded handlers, in steps) wait for the next frame.
  auto requests = std::move(sceneRequests_);
  sceneRequests_.clear();
  std::vector<SceneRequest> waiting;
  for (auto& r : requests) {
    r.framesLeft -= 1;
    if (r.framesLeft > 0) {
      r.op->progress_ = static_cast<float>(r.framesTotal - r.framesLeft) / static_cast<float>(r.framesTotal);
      waiting.push_back(std::move(r));
      continue;
    }
    if (r.kind == SceneRequest::Kind::Load) {
      BuildScene(r.name, r.mode);
    } else if (detail::SceneData* data = FindScene(r.handle)) {
      UnloadNow(data);
    }
    r.op->progress_ = 1.f;
    r.op->done_ = true;
    r.op->completed.Raise(*r.op);
  }
  for (auto& r : sceneRequests_) waiting.push_back(std::move(r));
  sceneRequests_ = std::move(waiting);
}

void World::UnloadNow(detail::SceneData* scene) {
  if (scene->unloading) return;
  scene->unloading = true;
  scene->loaded = false;
  const Scene handle = Handle(scene);
  // Objects made by OnDestroyed steps inside this scene go too.
  for (int pass = 0; pass < kMaxDestroyPasses && !scene->roots.empty(); ++pass) {
    auto roots = scene->roots;
    for (SceneObject* root : roots) DestroyObjectNow(root);
  }
  scene->live = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == scene) {
      retiredScenes_.push_back(std::move(*it));
      scenes_.erase(it);
      break;
    }
  }
  needsCompaction_ = true;
  if (activeScene_ == scene) {
    detail::SceneData* next = nullptr;
    for (const auto& s : scenes_) {
      if (s->loaded && !s->unloading) {
        next = s.get();
        break;
      }
    }
    // Only a scene being built is left: it becomes active early.
    if (!next && !scenes_.empty()) next = scenes_.front().get();
    SetActiveSceneData(next);
  }
  sceneUnloaded.Raise(handle);
}

detail::SceneData* World::BuildScene(const std::string& name, LoadSceneMode mode, bool announce) {
  const SceneRegistry::Builder* builder = sceneRegistry_.Find(name);
  if (!builder) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  std::vector<detail::SceneData*> old;
  if (mode == LoadSceneMode::Single) {
    for (const auto& s : scenes_) old.push_back(s.get());
  }
  auto data = std::make_unique<detail::SceneData>();
  data->handle = nextHandle_++;
  data->name = name;
  data->buildIndex = sceneRegistry_.BuildIndexOf(name);
  detail::SceneData* scene = data.get();
  scenes_.push_back(std::move(data));
  // The new scene exists before the old ones go, so objects made by their OnDestroyed steps
  // have a scene to land in (they come to life with the new scene).
  for (detail::SceneData* s : old) UnloadNow(s);
  {
    SceneBuilder builderApi(*this, *scene);
    try {
      (*builder)(builderApi);
    } catch (...) {
      LogCurrentException(nullptr);
    }
  }
  // Bring the scene to life: OnCreated / OnActivated in hierarchy order.
  scene->live = true;
  std::vector<SceneObject*> changed;
  auto roots = scene->roots;
  for (SceneObject* root : roots) CollectFlagChanges(root, true, changed);
  if (mode == LoadSceneMode::Single || !activeScene_) SetActiveSceneData(scene);
  RunActivation(changed);
  scene->loaded = true;
  if (announce) sceneLoaded.Raise(Handle(scene), mode);
  return scene;
}

// ---------------------------------------------------------------- start-up

void World::AddStartupHook(StartupStage stage, std::function<void()> hook) {
  startupHooks_[static_cast<int>(stage)].push_back(std::move(hook));
}

void World::Boot(std::string_view firstScene) {
  if (booted_) throw InvalidOperation("The world has already started up.");
  booted_ = true;
  CurrentScope scope(this, platform_);
  auto runStage = [this](StartupStage stage) {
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
  const SceneRegistry::Builder* builder = sceneRegistry_.Find(firstScene);
  if (!builder) {
    Log::Error("Scene '" + std::string(firstScene) +
               "' couldn't be loaded because it is not in the build list.");
    runStage(StartupStage::AfterFirstScene);
    return;
  }
  if (!sceneRegistry_.Check(firstScene)) {
    runStage(StartupStage::AfterFirstScene);
    return;
  }
  // The first scene is announced after the after-first-scene hooks, so they can subscribe.
  detail::SceneData* scene = BuildScene(std::string(firstScene), LoadSceneMode::Single, false);
  runStage(StartupStage::AfterFirstScene);
  if (scene && scene->loaded) sceneLoaded.Raise(Handle(scene), LoadSceneMode::Single);
}

}  // namespace eng
