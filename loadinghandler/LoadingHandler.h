#pragma once
// LoadingHandler: the one scene loader. Every change of scene goes through the same cycle, run
// as routines on the routine handler so that it survives the scene changes it makes:
//
//   Init               "Loading" is loaded additively (its load, then one more frame), its
//                      loading screen initialised, it is made active and a frame later
//                      pre-warmed; the previous scene's unload is requested; "Loading" is
//                      preloaded; GameManager::BetweenSceneLoad; the preload singletons
//   LoadSceneAdditive  the target's additive load with progress reports (its load, then one
//                      more frame)
//   Preload            the target's IPreload components (one frame when it has none)
//   ActivateScene      once the target reports loaded: pre-warm, GameManager::OnSceneActivated
//                      and OnSceneLoaded, then finishing: the loading screen's OnFinish, the
//                      unload of "Loading" and GameManager::OnSceneUnloaded
//
// The game manager hears, in one cycle: activation of "Loading", unload of the previous scene,
// (BetweenSceneLoad), activation of the target, load of the target, unload of "Loading". The
// previous scene's unload is reported when it is requested, before the scene has gone.
//
// Callers start an entry point on the routine handler:
//   vexa::RoutineHandler::Instance()->StartRoutine(vexa::LoadingHandler::LoadingRoutine("galaxy"));
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IPreload.h"
#include "core/IPreloadSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "loadinghandler/ILoadingGUI.h"

namespace vexa {

class LoadingHandler {
 public:
  LoadingHandler() = delete;

  // A generated class of this name may register the preload-singleton list (none exists).
  static constexpr const char* GeneratedTypeName = "LoadingHandlerGenerated";
  static constexpr const char* GeneratedFieldName = "IPreloadSingletons";
  static constexpr const char* LoadingSceneName = "Loading";
  // Text key of the loading label; nothing reads it.
  static constexpr const char* LoadingSceneLanguageEntry = "loading";

  // Waits while preloads are outstanding: LoadedAssets < TotalAssets.
  class PreloadScene : public eng::WaitObject {
   public:
    int TotalAssets = 0;               // preloads started
    float LoadedAssets = 0;            // preloads finished
    std::function<void()> OnFinished;  // nothing sets or calls it
    std::string Name;
    std::function<void(float, const std::string&)> OnProgressChanged;  // none: no reports

    [[nodiscard]] bool KeepWaiting() override { return LoadedAssets < static_cast<float>(TotalAssets); }
    // One preload finished; reports the share of one preload (1 / TotalAssets), not the total.
    void OnAsyncCompleted();
  };

  // Scratch list of the root objects of the scene being searched; every search refills it, so
  // searches never overlap (each runs inside one step).
  static inline std::vector<eng::Ref<eng::SceneObject>> RootObjectCache;
  // Set once a preload-singleton list has been registered.
  static inline bool s_TriedLoadIPreloadSingletons = false;
  // The registered preload-singleton list; none when nothing registered one.
  static inline std::optional<std::vector<std::shared_ptr<IPreloadSingleton>>> s_IPreloadSingletons;
  // Scene names by build index, for the loads by several build indexes; none until set.
  static inline std::optional<std::vector<std::string>> s_Scenes;
  // The loading screen of the current cycle: the first root object of "Loading" that has one.
  static inline eng::Ref<ILoadingGUI> Interface;
  // Nothing reads it.
  static inline bool SaveBetweenSceneChange = true;

  [[nodiscard]] static const std::optional<std::vector<std::shared_ptr<IPreloadSingleton>>>&
  IPreloadSingletons() {
    return s_IPreloadSingletons;
  }
  // Registers the list (none unregisters it) and notes that one was registered.
  static void SetIPreloadSingletons(std::optional<std::vector<std::shared_ptr<IPreloadSingleton>>> list);
  [[nodiscard]] static const std::optional<std::vector<std::string>>& Scenes() { return s_Scenes; }
  static void SetScenes(std::optional<std::vector<std::string>> scenes) { s_Scenes = std::move(scenes); }

  // A cycle is under way: set by Init, cleared once the last target is activated and the
  // unload of "Loading" requested. A cycle that never gets there leaves it set, and every later
  // load is refused: a preload (scene component or preload singleton) that never calls its
  // completion, a loading screen routine that never ends, or a target scene that never reports
  // loaded (for instance once quit has been delivered).
  [[nodiscard]] static bool IsLoading() { return isLoading_; }

  // --- entry points: each is a routine for the caller to start on the routine handler ---
  // Refused with an error, before anything changes, while a cycle is under way ("You already
  // heave a scene loading."), for a target (or "Loading") that is not in the build list and
  // for an empty list of targets.
  static eng::Routine LoadingRoutine(std::string name);
  static eng::Routine LoadingRoutine(int id);
  // Loads, then preloads, each scene in order; then activates each in order, so the last one
  // ends up active. Finishing runs once, after the last activation.
  static eng::Routine LoadingRoutine(std::vector<std::string> names);
  // As by names, each scene loaded by build index and found by the name Scenes holds there;
  // refused when Scenes is none or holds no name for an index.
  static eng::Routine LoadingRoutine(std::vector<int> ids);

  // --- stages ---
  static eng::Routine Init();
  static eng::Routine ProtoSync();
  static eng::Routine PreloadSingleton(std::shared_ptr<IPreloadSingleton> singleton);
  static eng::Routine LoadSceneAdditive(std::string name, eng::Ref<ILoadingGUI> interf);
  static eng::Routine LoadSceneAdditive(int id, eng::Ref<ILoadingGUI> interf);
  // The progress loop over a started load; a null operation (a refused load) ends at once.
  static eng::Routine LoadSceneAdditive(std::shared_ptr<eng::AsyncOperation> asyncOperation,
                                        eng::Ref<ILoadingGUI> interf);
  static eng::Routine Preload(eng::Scene scene, eng::Ref<ILoadingGUI> interf = {});
  // PreWarm on every ISingleton component of the scene, inactive ones included, root by root.
  static void PreWarmSingletons(const eng::Scene& scene);
  static eng::Routine ActivateSceneRoutine(eng::Scene scene);
  // Makes the scene active and starts WaitTillSceneLoaded on the routine handler.
  static void ActivateScene(const eng::Scene& scene);
  static eng::Routine WaitTillSceneLoaded(eng::Scene scene);
  static void ActiveSceneChanged(const eng::Scene& fromScene, const eng::Scene& toScene);
  static eng::Routine Finishing();
  static void OnFinished();
  // Shaped as a handler of the world's scene-loaded notification: pre-warms fromScene, reports
  // its activation and removes the subscription stored in sceneLoadedSubscription (nothing
  // subscribes it).
  static void SceneLoaded(const eng::Scene& fromScene, eng::LoadSceneMode mode);
  static inline int sceneLoadedSubscription = 0;
  [[nodiscard]] static std::string ResolveLoadingString() { return LoadingSceneName; }

  // Clears every static above back to its start value.
  static void ResetForTests();

 private:
  // The start-of-cycle checks; false (after an error line) when the cycle must not start.
  static bool MayStart();
  static bool MayStart(const std::vector<std::string>& names);
  static bool MayStartByIndex(const std::vector<int>& ids, bool namedThroughScenes);

  static inline bool isLoading_ = false;
  // Targets still to be activated in this cycle; finishing runs when it reaches 0.
  static inline int pendingActivations_ = 0;
};

}  // namespace vexa
