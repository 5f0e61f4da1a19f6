#pragma once
// eng::World: owns the scenes, scene objects, components, clocks and per-world services, and
// runs the frame loop. Tests make a fresh world per test (eng::testing::TestWorld).
//
// Frame(unscaledDt) runs these phases:
//   1 injected application pause / resume / quit (OnAppPause, OnAppQuit, appPaused, appQuitting)
//   2 clocks (frameCount += 1, deltas, times), input snapshot            hook Phase::Clocks
//   3 asynchronous scene loads and unloads advance; finished loads build hook Phase::SceneLoads
//   4 pending OnStarted
//   5 physics steps while the scaled accumulator holds a fixed step (at most 1/3 s of steps per
//     frame, the rest dropped); each: PhysicsTick, hook PhysicsSimulation, hook PhysicsContacts
//     (the buffered contact steps), hook AfterPhysicsStep. Delta time is the fixed step inside.
//   6 Tick in creation order
//   7 hook Continuations (routines, invoke-by-name calls, tasks waiting on frames / delays)
//   8 hook Animators
//   9 LateTick, then hook LateContinuations
//  10 hook UiLayout
//  11 hook EndOfFrame (end-of-frame waits), then deferred destroys
// Hooks of one phase run by ascending order value, then registration order. An exception from
// a step or a hook is caught and logged with the component as context; the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Phase.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

class PlatformServices;

class SceneRegistry;
class TemplateRegistry;
class DataAssetRegistry;

namespace detail {
struct SceneData;
struct WorldLookups;
}  // namespace detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world eng::Time and friends read: the most recently made world that still exists, or
  // the one running a frame. Null when there is none.
  [[nodiscard]] static World* Current();
  // Current(), or InvalidOperation when there is none.
  [[nodiscard]] static World& Require();
  void MakeCurrent();

  // --- frame loop ---
  // One frame of `unscaledDt` seconds of real time. Must not be called from inside a frame. A
  // negative or non-finite delta is refused with an error: the frame runs with the last valid one.
  void Frame(float unscaledDt);
  [[nodiscard]] const Clocks& clocks() const { return clocks_; }
  [[nodiscard]] bool inFrame() const { return inFrame_; }
  // True while the world is being destroyed (its services go first, then its objects).
  [[nodiscard]] bool tearingDown() const { return tearingDown_; }
  // Some component made in this world overrides a UI step (see Component.h); until then the
  // UI steps are not sent at all.
  [[nodiscard]] bool hasUiStepReceivers() const { return hasUiStepReceivers_; }
  // Negative and non-finite values are refused with an error in the log.
  void SetTimeScale(float scale);
  // Values <= 0 and non-finite ones are refused with an error in the log.
  void SetFixedDeltaTime(float seconds);
  // Kept by the application state of the platform services.
  void SetTargetFrameRate(int fps);
  [[nodiscard]] int targetFrameRate();

  // The world's platform services (resources, paths, preferences, screen, input, random),
  // current while the world is (and during its frames); input advances at phase 2.
  [[nodiscard]] PlatformServices& platform() { return platform_; }
  // Advances real time alone (a wait on real time between frames).
  void AdvanceRealTime(double seconds) { clocks_.realtimeSinceStartup += seconds; }

  // --- application events (delivered at phase 1 of the next frame) ---
  void InjectPause(bool paused);
  void InjectQuit();
  // Quit asked by game code (also Application::Quit): OnAppQuit is delivered at the next
  // frame, once, and the preferences are written.
  void RequestQuit();
  [[nodiscard]] bool quitRequested();
  CallbackList<bool> appPaused;
  CallbackList<> appQuitting;

  // --- hooks for other engine concepts ---
  int AddHook(Phase phase, std::function<void()> hook, int order = 0);
  void RemoveHook(int id);
  // Called after OnDeactivated (Disabled / Deactivated) and after OnDestroyed (Destroyed).
  int AddComponentListener(std::function<void(Component&, ComponentStop)> listener);
  void RemoveComponentListener(int id);
  // One instance of T per world, made on first use (T(World&) when it has that constructor,
  // else T()), destroyed with the world before its objects, in reverse order of creation.
  template <class T>
  T& Service();
  template <class T>
  [[nodiscard]] T* FindService() const;

  // --- objects ---
  // A new root object in the active scene, active, with only its transform (of `kind`:
  // the plain Transform unless another kind is asked for).
  Ref<SceneObject> CreateObject(std::string name, TransformKind kind = {});
  // Deep copy of a live object or a template: stored fields copied, handles into the copied
  // subtree pointed at the copies, everything else fresh. Without a parent the copy is a root
  // of the active scene at the original's world pose; with one it keeps the original's local
  // values unless worldPositionStays. The copy's root is named "<name>(Clone)".
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent = nullptr,
                               bool worldPositionStays = false);
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr);
  // Copies the component's object; returns the copy's matching component.
  template <class T>
  requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const Ref<T>& component,
                                                              Transform* parent = nullptr,
                                                              bool worldPositionStays = false);
  // The template of a registered path, built once per world; absent when not registered.
  Ref<SceneObject> LoadTemplate(std::string_view path);
  // LoadTemplate + Instantiate; logs an error and returns absent for an unknown path.
  Ref<SceneObject> InstantiateTemplate(std::string_view path, Transform* parent = nullptr);
  void Destroy(Object* object, float delay = 0.f);
  void DestroyImmediate(Object* object);

  // --- finding (creation order; active-only unless includeInactive; never templates) ---
  // By name, or by "root/child/grandchild" path.
  [[nodiscard]] Ref<SceneObject> Find(std::string_view nameOrPath) const;
  [[nodiscard]] Ref<SceneObject> FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<Ref<SceneObject>> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] Ref<T> FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const;
  [[nodiscard]] std::vector<SceneObject*> Objects(bool includeInactive) const;

  // --- registries ---
  // (SceneRegistry.h, TemplateRegistry.h, DataAssetRegistry.h)
  [[nodiscard]] SceneRegistry& scenes() { return *sceneRegistry_; }
  [[nodiscard]] TemplateRegistry& templates() { return *templateRegistry_; }
  [[nodiscard]] DataAssetRegistry& dataAssets() { return *dataAssetRegistry_; }

  // --- scenes ---
  // Takes effect at phase 3 of the next frame. Unknown scenes log an error.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Done once its frame count has passed (null and an error for unknown scenes).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at phase 3 of the next frame; null (and a warning) for a scene that is not
  // loaded. The last loaded scene is refused too (null), and warned about at the next scene
  // pass unless a single-mode load requested after it, before that pass, takes it over.
  // By name: the newest loaded copy with no unload pending (else the pending request).
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Frames an asynchronous load takes (default 1), for all scenes or for one.
  void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
  void SetAsyncLoadFrames(std::string_view sceneName, int frames);
  // A new empty loaded scene (additive).
  Scene CreateScene(std::string name);
  [[nodiscard]] Scene GetActiveScene() const;
  // False for a scene that is not loaded.
  bool SetActiveScene(const Scene& scene);
  // Loaded scenes, not counting the persistent one.
  [[nodiscard]] int sceneCount() const;
  [[nodiscard]] Scene GetSceneAt(int index) const;
  // The newest copy with no unload pending (a reload finds the new copy); when every copy is
  // on its way out, the newest of them; an invalid scene when there is none.
  [[nodiscard]] Scene GetSceneByName(std::string_view name) const;
  [[nodiscard]] Scene GetSceneByBuildIndex(int buildIndex) const;
  // True once quit has been delivered and while the world tears down: every scene then reads
  // as not loaded and unloading.
  [[nodiscard]] bool scenesEnding() const { return quitDone_ || tearingDown_; }
  [[nodiscard]] Scene persistentScene();
  // After the new objects' OnActivated, before their OnStarted.
  CallbackList<Scene, LoadSceneMode> sceneLoaded;
  CallbackList<Scene> sceneUnloaded;
  CallbackList<Scene, Scene> activeSceneChanged;

  // --- start-up ---
  void AddStartupHook(StartupStage stage, std::function<void()> hook);
  // Once per world: earliest hooks, before-first-scene hooks, the first scene is built (its
  // objects get OnCreated / OnActivated), after-first-scene hooks, then scene-loaded for it.
  // The first frame then runs the OnStarted steps. A second call is an InvalidOperation.
  void Boot(std::string_view firstScene);
  [[nodiscard]] bool booted() const { return booted_; }

  // --- data assets ---
  // The asset registered under `name`, made once per world; absent when not registered or
  // not a T.
  template <class T>
  Ref<T> LoadDataAsset(std::string_view name);
  [[nodiscard]] bool DataAssetExists(std::string_view name) const;
  // A new asset owned by the world (not registered).
  template <class T>
  Ref<T> CreateDataAsset();

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Behaviour;
  friend class Scene;
  friend class SceneBuilder;
  friend class ObjectBuilder;

  struct Hook {
    int id;
    int order;
    std::function<void()> fn;
    bool removed;
  };
  struct PendingDestroy {
    std::shared_ptr<detail::ObjectSlot> slot;
    double due;
  };
  struct PendingStart {
    Component* component;
    uint64_t frameSerial;
  };
  struct SceneRequest {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    int handle = 0;  // unloads
    LoadSceneMode mode = LoadSceneMode::Single;
    int framesLeft = 1;
    int framesTotal = 1;
    std::shared_ptr<AsyncOperation> op;
  };
  struct ServiceBase {
    virtual ~ServiceBase() = default;
  };
  template <class T>
  struct ServiceHolder final : ServiceBase {
    template <class... A>
    explicit ServiceHolder(A&&... a) : value(std::forward<A>(a)...) {}
    T value;
  };
  enum class AppEventKind { Pause, Quit };
  struct AppEvent {
    AppEventKind kind;
    bool paused;
  };

  // object creation and lifetime
  SceneObject* NewObject(std::string name, detail::SceneData* scene, Transform* parent,
                         const TransformKind* kind = nullptr);
  void ReplaceTransform(SceneObject* o, std::unique_ptr<Transform> fresh, StepMask mask,
                        Component* (*factory)());
  void RegisterComponent(Component* c);
  void AppendToStepList(std::vector<Component*>& list, Component* c);
  void KillComponent(Component* c);
  void DestroyNow(Object* object);
  void DestroyObjectNow(SceneObject* root);
  void RunDestroySteps(const std::vector<SceneObject*>& objects);
  // More than the objects, components and assets that exist now.
  [[nodiscard]] size_t LiveObjectBound() const;
  void DestroyComponentNow(Component* c);
  void Notify(Component& c, ComponentStop why);
  void Compact();

  // activation
  void RefreshHierarchy(SceneObject* root);
  void CollectFlagChanges(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed);
  void RunActivation(const std::vector<SceneObject*>& objects);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c, ComponentStop why);
  void RunDeactivation(const std::vector<SceneObject*>& objects);
  [[nodiscard]] static bool SceneLive(const SceneObject* o);
  // Live and not unloading: where a new root may come alive.
  [[nodiscard]] static bool SceneAwake(const SceneObject* o);
  void SetEnabled(Component* c, bool enabled);

  // hierarchy
  void Reparent(Transform* child, Transform* parent, int siblingIndex);
  std::vector<SceneObject*>& SiblingsOf(Transform* t);
  void MoveToScene(SceneObject* o, detail::SceneData* scene);
  void MakePersistent(SceneObject* o);

  // copies
  SceneObject* CloneTree(SceneObject* source, RefRemap& remap, std::vector<Component*>& made);
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  Ref<SceneObject> InstantiateImpl(SceneObject* original, Transform* parent, bool worldPositionStays,
                                   RefRemap& remap, const Pose* pose = nullptr,
                                   detail::SceneData* rootScene = nullptr, bool cloneName = true);

  // scenes
  detail::SceneData* FindScene(int handle) const;
  detail::SceneData* FindLoadedSceneByName(std::string_view name) const;
  [[nodiscard]] bool UnloadPending(const detail::SceneData* scene) const;
  detail::SceneData* FindSceneBy(const std::function<bool(const detail::SceneData&)>& match) const;
  detail::SceneData* PersistentData();
  Scene Handle(const detail::SceneData* data) const;
  detail::SceneData* BuildScene(const std::string& name, LoadSceneMode mode, bool announce = true);
  void UnloadNow(detail::SceneData* scene);
  void AdvanceSceneRequests();
  void SetActiveSceneData(detail::SceneData* scene);
  detail::SceneData* ActiveSceneForNewObjects();
  int LoadFramesFor(std::string_view name) const;
  std::shared_ptr<AsyncOperation> QueueLoad(std::string_view name, LoadSceneMode mode, bool async);

  // frame phases
  void RunHooks(Phase phase);
  void DeliverAppEvents();
  void RunPendingStarts();
  void RunPhysicsSteps();
  void RunDeferredDestroys();
  template <auto Step>
  void RunStepList(const std::vector<Component*>& list);
  template <class F>
  void Guard(Component* context, F&& f);

  DataAsset* FindDataAsset(std::string_view name);
  void AdoptDataAsset(std::unique_ptr<DataAsset> asset, std::string name);

  // state (the platform services go last, after every object)
  std::unique_ptr<PlatformServices> platformOwner_;
  PlatformServices& platform_;
  PlatformServices* previousPlatform_ = nullptr;
  Clocks clocks_;
  double physicsAccumulator_ = 0.0;
  uint64_t frameSerial_ = 0;
  uint64_t nextSerial_ = 1;
  int nextHandle_ = 1;
  int nextHookId_ = 1;
  bool inFrame_ = false;
  bool booted_ = false;
  bool quitDelivered_ = false;
  bool quitDone_ = false;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
  bool quietDestroy_ = false;  // destroying without steps (what a runaway unload leaves)
  bool hasUiStepReceivers_ = false;

  std::vector<std::unique_ptr<SceneObject>> objects_;          // creation order
  std::vector<std::unique_ptr<Component>> retiredTransforms_;  // replaced in place; freed by Compact
  std::vector<std::unique_ptr<detail::SceneData>> scenes_;     // loaded order
  std::unique_ptr<detail::SceneData> persistent_;
  std::unique_ptr<detail::SceneData> templateArea_;
  std::vector<std::unique_ptr<detail::SceneData>> retiredScenes_;
  detail::SceneData* activeScene_ = nullptr;

  std::vector<Component*> tickList_;
  std::vector<Component*> physicsList_;
  std::vector<Component*> lateList_;
  std::vector<Component*> pauseList_;
  std::vector<Component*> quitList_;
  // Step loops under way, and the storage their lists outgrew meanwhile: a loop reads its list
  // through the pointer it started with, so that storage is freed only once no loop runs.
  int stepListWalks_ = 0;
  std::vector<std::vector<Component*>> outgrownStepLists_;
  std::vector<PendingStart> startQueue_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<SceneRequest> sceneRequests_;
  std::vector<AppEvent> appEvents_;
  std::vector<std::string> lastSceneUnloads_;  // refused this frame, warned at the scene pass
  int asyncLoadFrames_ = 1;

  std::vector<std::shared_ptr<Hook>> hooks_[static_cast<int>(Phase::Count)];
  std::vector<std::shared_ptr<Hook>> hookSnapshots_[static_cast<int>(Phase::Count)];
  std::vector<std::pair<int, std::function<void(Component&, ComponentStop)>>> listeners_;
  std::vector<std::pair<std::type_index, std::unique_ptr<ServiceBase>>> services_;
  std::vector<std::function<void()>> startupHooks_[3];

  std::unique_ptr<SceneRegistry> sceneRegistry_;
  std::unique_ptr<TemplateRegistry> templateRegistry_;
  std::unique_ptr<DataAssetRegistry> dataAssetRegistry_;
  // Templates and data assets made so far, load frames by scene.
  std::unique_ptr<detail::WorldLookups> lookups_;
  std::vector<std::unique_ptr<DataAsset>> dataAssets_;
};

// --- templates ---

template <class T>
T& World::Service() {
  const std::type_index key(typeid(T));
  for (auto& [type, holder] : services_) {
    if (type == key) return static_cast<ServiceHolder<T>*>(holder.get())->value;
  }
  std::unique_ptr<ServiceBase> holder;
  if constexpr (std::is_constructible_v<T, World&>) {
    holder = std::make_unique<ServiceHolder<T>>(*this);
  } else {
    holder = std::make_unique<ServiceHolder<T>>();
  }
  T& value = static_cast<ServiceHolder<T>*>(holder.get())->value;
  services_.emplace_back(key, std::move(holder));
  return value;
}

template <class T>
T* World::FindService() const {
  const std::type_index key(typeid(T));
  for (auto& [type, holder] : services_) {
    if (type == key) return &static_cast<ServiceHolder<T>*>(holder.get())->value;
  }
  return nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> Ref<T> World::Instantiate(const Ref<T>& component, Transform* parent,
                                                                   bool worldPositionStays) {
  T* original = component.operator->();
  RefRemap remap;
  Ref<SceneObject> copy = InstantiateImpl(original->sceneObject(), parent, worldPositionStays, remap);
  if (!copy) return {};
  Object* mapped = remap.Find(original);
  return Ref<T>(dynamic_cast<T*>(mapped));
}

template <class T>
Ref<T> World::FindObjectOfType(bool includeInactive) const {
  for (SceneObject* o : Objects(includeInactive)) {
    if (Ref<T> r = o->GetComponent<T>()) return r;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<Ref<T>> out;
  for (SceneObject* o : Objects(includeInactive)) {
    for (auto& r : o->GetComponents<T>()) out.push_back(std::move(r));
  }
  return out;
}

template <class T>
Ref<T> World::LoadDataAsset(std::string_view name) {
  DataAsset* asset = FindDataAsset(name);
  if (!asset) return {};
  return Ref<T>(dynamic_cast<T*>(asset));
}

template <class T>
Ref<T> World::CreateDataAsset() {
  auto asset = std::make_unique<T>();
  T* raw = asset.get();
  AdoptDataAsset(std::move(asset), {});
  return Ref<T>(raw);
}

}  // namespace eng
