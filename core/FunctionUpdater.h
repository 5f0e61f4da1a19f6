#pragma once
// Per-frame callbacks without a component of one's own: each updater owns a small scene object
// whose Tick calls the updater's function until the function answers true (done), the updater
// is stopped by name, or it is destroyed.
//
// The updaters' objects and the anchor "FunctionUpdater_Global" belong to the scene that was
// active when they were made. Once the anchor is gone (a scene change), the next call makes a
// new anchor and a fresh, empty list: the old updaters are forgotten. Destroying an updater's
// object from outside stops its calls but leaves it listed.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace vexa {

class FunctionUpdater : public std::enable_shared_from_this<FunctionUpdater> {
 public:
  using Func = std::function<bool()>;  // true: done

  // The component on each updater's object.
  class ComponentHook final : public eng::Behaviour {
   public:
    std::function<void()> OnUpdate;

   protected:
    void Tick() override;
  };

  static inline std::vector<std::shared_ptr<FunctionUpdater>> updaterList;
  static inline eng::Ref<eng::SceneObject> initSceneObject;

  eng::Ref<eng::SceneObject> sceneObject;
  std::string functionName;
  bool active = true;
  Func updateFunc;

  FunctionUpdater(eng::Ref<eng::SceneObject> object, Func func, std::string name, bool isActive)
      : sceneObject(std::move(object)),
        functionName(std::move(name)),
        active(isActive),
        updateFunc(std::move(func)) {}

  // An action (no result) runs every frame until stopped: it is wrapped to answer "not done".
  template <class F>
  requires std::invocable<F&> &&
      (!std::same_as<std::invoke_result_t<F&>, bool>)static std::shared_ptr<FunctionUpdater> Create(
          F&& updateFunc, std::string functionName = "") {
    std::function<void()> action(std::forward<F>(updateFunc));
    return Create(Func([action = std::move(action)] {
                    action();
                    return false;
                  }),
                  std::move(functionName), true, false);
  }
  // A function answering true when done. Other updaters of the same name are kept unless
  // `stopAllWithSameName`.
  template <class F>
  requires std::same_as < std::invoke_result_t<F&>,
  bool > static std::shared_ptr<FunctionUpdater> Create(F&& updateFunc, std::string functionName = "",
                                                        bool active = true,
                                                        bool stopAllWithSameName = false) {
    return Make(Func(std::forward<F>(updateFunc)), std::move(functionName), active, stopAllWithSameName);
  }

  // Makes the anchor and a new empty list when the anchor does not exist.
  static void InitIfNeeded();
  static void RemoveUpdater(const std::shared_ptr<FunctionUpdater>& updater);
  static void DestroyUpdater(const std::shared_ptr<FunctionUpdater>& updater);
  // The first listed updater of that name.
  static void StopUpdaterWithName(const std::string& functionName);
  static void StopAllUpdatersWithName(const std::string& functionName);
  static void ResetForTests();

  void Pause() { active = false; }
  void Resume() { active = true; }
  // Calls the function when active; its "done" destroys the updater.
  void Tick();
  // Unlists the updater and destroys its object (at the end of the frame).
  void DestroySelf();

 private:
  static std::shared_ptr<FunctionUpdater> Make(Func updateFunc, std::string functionName, bool active,
                                               bool stopAllWithSameName);
};

}  // namespace vexa
