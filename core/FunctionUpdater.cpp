/*
 * Runs caller-supplied functions once per frame, each from a hook component on a scene object of
 * its own. Make lists the new updater and gives the hook a function that calls the updater's Tick,
 * and a function that answers true leads on to DestroySelf. The static list is what the
 * stop-by-name calls search, so the static entry points first call InitIfNeeded, which swaps a
 * list left from a vanished anchor for an empty one.
 */
#include "core/FunctionUpdater.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace vexa {

void FunctionUpdater::ComponentHook::Tick() {
  // A stopped updater's object lives on until the end of the frame: it calls nothing more.
  if (sceneObject()->IsDestroyPending()) return;
  if (OnUpdate) OnUpdate();
}

void FunctionUpdater::InitIfNeeded() {
  if (initSceneObject) return;
  initSceneObject = eng::World::Require().CreateObject("FunctionUpdater_Global");
  updaterList = {};
}

std::shared_ptr<FunctionUpdater> FunctionUpdater::Make(Func updateFunc, std::string functionName, bool active,
                                                       bool stopAllWithSameName) {
  InitIfNeeded();
  // Must come before the new updater is listed, or the new one would be stopped along with its
  // namesakes.
  if (stopAllWithSameName) StopAllUpdatersWithName(functionName);
  eng::Ref<eng::SceneObject> object =
      eng::World::Require().CreateObject("FunctionUpdater Object " + functionName);
  eng::Ref<ComponentHook> hook = object->AddComponent<ComponentHook>();
  auto updater =
      std::make_shared<FunctionUpdater>(object, std::move(updateFunc), std::move(functionName), active);
  // The hook shares ownership of the updater, so the updater can outlive its place in the list.
  hook->OnUpdate = [updater] { updater->Tick(); };
  updaterList.push_back(updater);
  return updater;
}

// Only unlists: the object and its hook stay, so the function goes on being called, but stopping
// by name no longer finds it.
void FunctionUpdater::RemoveUpdater(const std::shared_ptr<FunctionUpdater>& updater) {
  InitIfNeeded();
  auto it = std::find(updaterList.begin(), updaterList.end(), updater);
  if (it != updaterList.end()) updaterList.erase(it);
}

void FunctionUpdater::DestroyUpdater(const std::shared_ptr<FunctionUpdater>& updater) {
  InitIfNeeded();
  if (updater) updater->DestroySelf();
}

void FunctionUpdater::StopUpdaterWithName(const std::string& functionName) {
  InitIfNeeded();
  auto it = std::find_if(updaterList.begin(), updaterList.end(),
                         [&](const auto& updater) { return updater->functionName == functionName; });
  if (it != updaterList.end()) {
    std::shared_ptr<FunctionUpdater> updater = *it;  // DestroySelf unlists it
    updater->DestroySelf();
  }
}

void FunctionUpdater::StopAllUpdatersWithName(const std::string& functionName) {
  InitIfNeeded();
  // Over a copy: each DestroySelf removes its updater from the list, which would otherwise
  // skip the neighbour that moves into its place.
  const std::vector<std::shared_ptr<FunctionUpdater>> listed = updaterList;
  for (const auto& updater : listed) {
    if (updater->functionName == functionName) updater->DestroySelf();
  }
}

void FunctionUpdater::ResetForTests() {
  updaterList.clear();
  initSceneObject = nullptr;
}

void FunctionUpdater::Tick() {
  // A paused updater keeps its object and its place in the list, so Resume picks up at the next
  // frame.
  if (!active) return;
  if (updateFunc()) DestroySelf();
}

void FunctionUpdater::DestroySelf() {
  const std::shared_ptr<FunctionUpdater> keepAlive =
      weak_from_this().lock();  // the list may hold the last owner
  // Matching by address makes a second call harmless here: nothing is found and nothing is erased.
  std::erase_if(updaterList, [this](const auto& listed) { return listed.get() == this; });
  if (sceneObject) eng::Object::Destroy(sceneObject.get());
}

}  // namespace vexa
