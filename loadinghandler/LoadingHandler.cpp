/*
 * Runs a level change as one coroutine cycle with a loading scene in between. A LoadingRoutine
 * checks its targets, waits for Init to bring in the loading scene and drop the old one, then
 * loads and preloads the targets one by one. Activation continues in separate routines that count
 * pendingActivations_ down, and the last one closes the loading scene. isLoading_ spans the time
 * from Init to OnFinished and keeps a second cycle out. GameManager starts the cycles and is told
 * of each scene that goes, loads or becomes active.
 */
#include "loadinghandler/LoadingHandler.h"

#include "core/ISingleton.h"
#include "core/ListPool.h"
#include "core/RoutineHandler.h"
#include "core/VexaLogger.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"
#include "loadinghandler/GameManager.h"

namespace vexa {

namespace {

eng::World& TheWorld() { return eng::World::Require(); }

// The cache is one shared static, refilled for each scene. Finish walking it before a co_yield or
// a call that may fill it again.
void FillRootObjectCache(const eng::Scene& scene) {
  LoadingHandler::RootObjectCache.clear();
  for (auto& root : scene.GetRootObjects()) LoadingHandler::RootObjectCache.push_back(std::move(root));
}

void StartOnHandler(eng::Routine routine) { RoutineHandler::Instance()->StartRoutine(std::move(routine)); }

}  // namespace

// ---------------------------------------------------------------- PreloadScene

void LoadingHandler::PreloadScene::OnAsyncCompleted() {
  LoadedAssets += 1.f;
  // The divisor is at least 1: Preload builds this object only for a non-empty list and sets
  // TotalAssets before it starts any preload.
  if (OnProgressChanged) OnProgressChanged(1.f / static_cast<float>(TotalAssets), Name);
}

// ---------------------------------------------------------------- state

void LoadingHandler::SetIPreloadSingletons(
    std::optional<std::vector<std::shared_ptr<IPreloadSingleton>>> list) {
  // Passing no list is allowed and still counts as tried; ProtoSync then just waits a frame.
  s_IPreloadSingletons = std::move(list);
  s_TriedLoadIPreloadSingletons = true;
}

void LoadingHandler::ResetForTests() {
  RootObjectCache.clear();
  s_TriedLoadIPreloadSingletons = false;
  s_IPreloadSingletons.reset();
  s_Scenes.reset();
  Interface = {};
  SaveBetweenSceneChange = true;
  sceneLoadedSubscription = 0;
  isLoading_ = false;
  pendingActivations_ = 0;
}

// ---------------------------------------------------------------- entry points

bool LoadingHandler::MayStart() {
  // Refusing here changes no state, because isLoading_ is set only later, in Init.
  if (isLoading_) {
    VexaLogger::LogError("You already heave a scene loading.");
    return false;
  }
  if (!TheWorld().scenes().Contains(LoadingSceneName)) {
    VexaLogger::LogError(std::string("The loading scene '") + LoadingSceneName +
                         "' is not in the build list: nothing is loaded.");
    return false;
  }
  return true;
}

// A target the engine would refuse would leave the cycle half done (the old scene gone,
// IsLoading set for good), so every target is checked before anything changes.
bool LoadingHandler::MayStart(const std::vector<std::string>& names) {
  if (!MayStart()) return false;
  // With no target nothing would ever count pendingActivations_ down, so the loading scene would
  // stay and isLoading_ would never be cleared.
  if (names.empty()) {
    VexaLogger::LogError("No scene to load: nothing is loaded.");
    return false;
  }
  for (const std::string& name : names) {
    if (!TheWorld().scenes().Contains(name)) {
      VexaLogger::LogError("Scene '" + name + "' is not in the build list: nothing is loaded.");
      return false;
    }
  }
  return true;
}

bool LoadingHandler::MayStartByIndex(const std::vector<int>& ids, bool namedThroughScenes) {
  if (!MayStart()) return false;
  if (ids.empty()) {
    VexaLogger::LogError("No scene to load: nothing is loaded.");
    return false;
  }
  for (int id : ids) {
    // An empty name is how the registry answers for an index it does not have.
    if (TheWorld().scenes().NameAt(id).empty()) {
      VexaLogger::LogError("Scene with build index " + std::to_string(id) +
                           " is not in the build list: nothing is loaded.");
      return false;
    }
    // Loading several ids finds each scene by its name in s_Scenes, so the list must reach that
    // far: with three names, id 3 is refused. A single id is looked up by build index and does not
    // need the list.
    if (namedThroughScenes && (!s_Scenes || id >= static_cast<int>(s_Scenes->size()))) {
      VexaLogger::LogError("LoadingHandler.Scenes holds no name for build index " + std::to_string(id) +
                           ": nothing is loaded.");
      return false;
    }
  }
  return true;
}

eng::Routine LoadingHandler::LoadingRoutine(std::string name) {
  if (!MayStart({name})) co_return;
  co_yield Init();
  co_yield LoadSceneAdditive(name, Interface);
  const eng::Scene scene = TheWorld().GetSceneByName(name);
  // Here the target is already the active scene while its preloads run; the form for a single
  // index makes it active only afterwards.
  TheWorld().SetActiveScene(scene);
  co_yield Preload(scene, Interface);
  // Set before ActivateScene, since a scene that is already loaded may reach the countdown within
  // that call.
  pendingActivations_ = 1;
  ActivateScene(scene);
}

eng::Routine LoadingHandler::LoadingRoutine(int id) {
  if (!MayStartByIndex({id}, false)) co_return;
  co_yield Init();
  co_yield LoadSceneAdditive(id, Interface);
  const eng::Scene scene = TheWorld().GetSceneByBuildIndex(id);
  co_yield Preload(scene, Interface);
  pendingActivations_ = 1;
  ActivateScene(scene);
}

eng::Routine LoadingHandler::LoadingRoutine(std::vector<std::string> names) {
  if (!MayStart(names)) co_return;
  co_yield Init();
  // Strictly one after another: a scene has finished its preloads before the next one starts to
  // load.
  for (const std::string& name : names) {
    co_yield LoadSceneAdditive(name, Interface);
    co_yield Preload(TheWorld().GetSceneByName(name), Interface);
  }
  // The full count goes in before the first activation. Counting up inside the loop could let the
  // first target bring the number to 0 and end the cycle early. The last name in the list ends up
  // as the active scene.
  pendingActivations_ = static_cast<int>(names.size());
  for (const std::string& name : names) ActivateScene(TheWorld().GetSceneByName(name));
}

eng::Routine LoadingHandler::LoadingRoutine(std::vector<int> ids) {
  if (!MayStartByIndex(ids, true)) co_return;
  co_yield Init();
  for (int id : ids) {
    co_yield LoadSceneAdditive(id, Interface);
    // Indexing without a check relies on MayStartByIndex, which has compared each id with the size
    // of s_Scenes.
    co_yield Preload(TheWorld().GetSceneByName((*s_Scenes)[static_cast<size_t>(id)]), Interface);
  }
  pendingActivations_ = static_cast<int>(ids.size());
  for (int id : ids) ActivateScene(TheWorld().GetSceneByName((*s_Scenes)[static_cast<size_t>(id)]));
}

// ---------------------------------------------------------------- stages

eng::Routine LoadingHandler::Init() {
  // Set before the first wait, so a load asked for while the loading scene comes in is refused.
  isLoading_ = true;
  // Remembered now, because the loading scene becomes the active one before the old scene is
  // unloaded.
  const eng::Scene previous = TheWorld().GetActiveScene();

  std::shared_ptr<eng::AsyncOperation> load =
      TheWorld().LoadSceneAsync(LoadingSceneName, eng::LoadSceneMode::Additive);
  while (load && !load->isDone()) co_yield nullptr;
  co_yield nullptr;

  const eng::Scene loading = TheWorld().GetSceneByName(LoadingSceneName);
  FillRootObjectCache(loading);
  // Cleared first so that a screen from an earlier cycle is not used again. The first root object
  // with an ILoadingGUI wins, and without one the cycle runs with no screen.
  Interface = {};
  for (const auto& root : RootObjectCache) {
    if (eng::Ref<ILoadingGUI> gui = root->GetComponent<ILoadingGUI>()) {
      Interface = gui;
      break;
    }
  }
  // Waited for while the old scene is still active, so the screen is ready before the switch.
  if (Interface) co_yield Interface->Initialize();

  // The loading scene takes over first, so that the unload below does not remove the active scene.
  co_yield ActivateSceneRoutine(loading);

  (void)TheWorld().UnloadSceneAsync(previous.name());
  // The unload is not awaited; listeners hear of it as soon as it has been requested.
  GameManager::OnSceneUnloaded(previous.buildIndex());

  co_yield Preload(loading);
  // Placed between the request to unload the old scene and the first target load, so the clean-up
  // and the time reset do not touch anything the targets bring in.
  GameManager::BetweenSceneLoad(false);
  co_yield ProtoSync();
}

eng::Routine LoadingHandler::ProtoSync() {
  if (!s_IPreloadSingletons) {
    co_yield nullptr;
    co_return;
  }
  // A copy: the list may be replaced while its preloads run.
  const std::vector<std::shared_ptr<IPreloadSingleton>> list = *s_IPreloadSingletons;
  for (const auto& singleton : list) {
    if (singleton) co_yield PreloadSingleton(singleton);
  }
}

// Singletons preload one at a time. The wait has no time limit, so each AsyncPreload must call its
// action or the cycle stays here; one that calls it at once costs no frame.
eng::Routine LoadingHandler::PreloadSingleton(std::shared_ptr<IPreloadSingleton> singleton) {
  if (Interface) Interface->OnProgressChanged(0.f, singleton->Name());
  // Shared with the completion action, which may come after this routine has gone.
  auto finished = std::make_shared<bool>(false);
  singleton->AsyncPreload([finished] { *finished = true; });
  while (!*finished) co_yield nullptr;
}

eng::Routine LoadingHandler::LoadSceneAdditive(std::string name, eng::Ref<ILoadingGUI> interf) {
  co_yield LoadSceneAdditive(TheWorld().LoadSceneAsync(name, eng::LoadSceneMode::Additive),
                             std::move(interf));
}

eng::Routine LoadingHandler::LoadSceneAdditive(int id, eng::Ref<ILoadingGUI> interf) {
  co_yield LoadSceneAdditive(TheWorld().LoadSceneAsync(id, eng::LoadSceneMode::Additive), std::move(interf));
}

eng::Routine LoadingHandler::LoadSceneAdditive(std::shared_ptr<eng::AsyncOperation> asyncOperation,
                                               eng::Ref<ILoadingGUI> interf) {
  // With no operation there is nothing to wait for, and the caller goes on without a progress
  // report.
  if (!asyncOperation) co_return;
  while (true) {
    if (asyncOperation->isDone()) {
      // Full progress is followed by one more frame, which gives the screen a chance to show it.
      if (interf) interf->OnProgressChanged(1.f, LoadingSceneName);
      co_yield nullptr;
      co_return;
    }
    if (interf) interf->OnProgressChanged(asyncOperation->progress(), LoadingSceneName);
    co_yield nullptr;
  }
}

eng::Routine LoadingHandler::Preload(eng::Scene scene, eng::Ref<ILoadingGUI> interf) {
  // The pooled list holds the preloads across the waits, which RootObjectCache cannot do, and both
  // ways out have to release it.
  std::shared_ptr<std::vector<eng::Ref<IPreload>>> list = ListPool<eng::Ref<IPreload>>::Get();
  if (scene.IsValid()) {
    FillRootObjectCache(scene);
    for (const auto& root : RootObjectCache) {
      for (auto& preload : root->GetComponentsInChildren<IPreload>(true)) list->push_back(std::move(preload));
    }
  }
  if (list->empty()) {
    co_yield nullptr;
    ListPool<eng::Ref<IPreload>>::Release(list);
    co_return;
  }
  // Shared with the completion actions, which may come after this routine has gone.
  auto wait = std::make_shared<PreloadScene>();
  // The total must be known before the loop below starts the preloads, as one of them may complete
  // within its own call.
  wait->TotalAssets = static_cast<int>(list->size());
  wait->Name = LoadingSceneName;
  if (interf) {
    wait->OnProgressChanged = [interf](float progress, const std::string& name) {
      // Tested again at the time of the call, because a late completion may find the screen
      // already destroyed.
      if (interf) interf->OnProgressChanged(progress, name);
    };
  }
  // All of them start together, unlike the singletons in PreloadSingleton, and the routine then
  // waits on the shared counter.
  for (const auto& preload : *list) preload->AsyncPreload([wait] { wait->OnAsyncCompleted(); });
  co_yield *wait;
  ListPool<eng::Ref<IPreload>>::Release(list);
}

void LoadingHandler::PreWarmSingletons(const eng::Scene& scene) {
  // Everything is collected before the first PreWarm runs, so a PreWarm that adds objects or
  // refills the cache cannot disturb the walk. The test in the second loop covers an entry that an
  // earlier PreWarm has destroyed.
  std::shared_ptr<std::vector<eng::Ref<ISingleton>>> list = ListPool<eng::Ref<ISingleton>>::Get();
  FillRootObjectCache(scene);
  for (const auto& root : RootObjectCache) {
    for (auto& singleton : root->GetComponentsInChildren<ISingleton>(true))
      list->push_back(std::move(singleton));
  }
  for (const auto& singleton : *list) {
    if (singleton) singleton->PreWarm();
  }
  ListPool<eng::Ref<ISingleton>>::Release(list);
}

// Used for the loading scene only. It reports the activation but neither raises OnSceneLoaded nor
// counts down, so it cannot end the cycle.
eng::Routine LoadingHandler::ActivateSceneRoutine(eng::Scene scene) {
  TheWorld().SetActiveScene(scene);
  co_yield nullptr;
  PreWarmSingletons(scene);
  GameManager::OnSceneActivated(scene.buildIndex());
}

void LoadingHandler::ActivateScene(const eng::Scene& scene) {
  TheWorld().SetActiveScene(scene);
  // A routine of its own waits for the scene, so activating several targets does not make one wait
  // for another.
  StartOnHandler(WaitTillSceneLoaded(scene));
}

eng::Routine LoadingHandler::WaitTillSceneLoaded(eng::Scene scene) {
  while (!scene.isLoaded()) co_yield nullptr;
  ActiveSceneChanged({}, scene);
}

void LoadingHandler::ActiveSceneChanged(const eng::Scene& /*fromScene*/, const eng::Scene& toScene) {
  // Singletons are warmed up before the notifications, so listeners can already use them.
  PreWarmSingletons(toScene);
  GameManager::OnSceneActivated(toScene.buildIndex());
  GameManager::OnSceneLoaded(toScene.buildIndex());
  // Finishing once, after the last target: a new cycle cannot start while targets still load.
  if (--pendingActivations_ > 0) return;
  pendingActivations_ = 0;
  if (Interface)
    StartOnHandler(Finishing());
  else
    OnFinished();
}

eng::Routine LoadingHandler::Finishing() {
  // Runs to its end before the unload, because the screen lives in the loading scene.
  if (Interface) co_yield Interface->OnFinish();
  OnFinished();
}

void LoadingHandler::OnFinished() {
  // Read before the unload is requested, while the scene can still be found by its name.
  const int index = TheWorld().GetSceneByName(LoadingSceneName).buildIndex();
  (void)TheWorld().UnloadSceneAsync(LoadingSceneName);
  GameManager::OnSceneUnloaded(index);
  // Cleared last, so the cycle still counts as running while listeners handle the unload.
  isLoading_ = false;
}

void LoadingHandler::SceneLoaded(const eng::Scene& fromScene, eng::LoadSceneMode /*mode*/) {
  PreWarmSingletons(fromScene);
  GameManager::OnSceneActivated(fromScene.buildIndex());
  // Works once: 0 means no subscription, and the first scene reported here removes the handler, so
  // later loads are left to the cycle above.
  if (sceneLoadedSubscription != 0) {
    TheWorld().sceneLoaded.Remove(sceneLoadedSubscription);
    sceneLoadedSubscription = 0;
  }
}

}  // namespace vexa
