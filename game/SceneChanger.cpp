/*
 * Switches scenes in two ways: LoadScene replaces what is loaded, while LoadSceneAdditive pauses
 * the active scene and stacks another on top. The stacked way records the scene name in
 * sceneHistory and the paused roots in activeSceneObjectsBeforeScenePaused, and PreviousScene uses
 * both to go back.
 */
#include "game/SceneChanger.h"

#include "core/VexaLogger.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"

namespace game {

void SceneChanger::OnStarted() {
  sceneObject()->KeepAcrossLoads();
  // Seeds the history with its base entry. One additive load makes two entries; PreviousScene
  // takes it back to one, and a further call returns false.
  sceneHistory.emplace_back("galaxy");
}

void SceneChanger::LoadScene(const std::string& name) {
  eng::World& world = eng::World::Require();
  // The engine refuses a scene it does not know only once the unloads below are under way,
  // which would leave no scene at all: such a name keeps the scenes as they are.
  if (!world.scenes().Contains(name)) {
    VexaLogger::LogError("SceneChanger: scene '" + name + "' is not in the build; the loaded scenes stay.");
    return;
  }
  if (!world.scenes().Check(name)) return;  // a refused scene file, already logged
  const int count = world.sceneCount();
  // Names are copied before unloading starts, so the loop does not depend on a scene list that
  // unloading changes.
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back(world.GetSceneAt(i).name());
  for (const std::string& loaded : names) (void)world.UnloadSceneAsync(loaded);
  world.LoadScene(name, eng::LoadSceneMode::Single);
}

void SceneChanger::LoadSceneAdditive(const std::string& name) {
  eng::World& world = eng::World::Require();
  for (const eng::Ref<eng::SceneObject>& root : world.GetActiveScene().GetRootObjects()) {
    // Roots that were already inactive are not recorded, so going back does not switch them on.
    if (!root->activeSelf()) continue;
    activeSceneObjectsBeforeScenePaused.push_back(root);
    root->SetActive(false);
  }
  sceneHistory.push_back(name);
  world.LoadScene(name, eng::LoadSceneMode::Additive);
}

bool SceneChanger::PreviousScene() {
  if (sceneHistory.size() < 2) return false;
  eng::World& world = eng::World::Require();
  (void)world.UnloadSceneAsync(sceneHistory.back());
  sceneHistory.pop_back();
  for (const eng::Ref<eng::SceneObject>& root : activeSceneObjectsBeforeScenePaused) {
    // A paused root may have been destroyed in the meantime.
    if (root) root->SetActive(true);
  }
  return true;
}

void SceneChanger::RestartScene(const std::string& name) {
  eng::World& world = eng::World::Require();
  std::vector<eng::Scene> matches;
  for (int i = 0; i < world.sceneCount(); ++i) {
    eng::Scene scene = world.GetSceneAt(i);
    if (scene.name() == name) matches.push_back(scene);
  }
  // Matches are collected first, since unloading inside the index loop could shift the scenes. The
  // scene is then loaded additively, leaving the others in place.
  for (const eng::Scene& scene : matches) (void)world.UnloadSceneAsync(scene);
  world.LoadScene(name, eng::LoadSceneMode::Additive);
}

void SceneChanger::ResetForTests() {
  sceneHistory.clear();
  activeSceneObjectsBeforeScenePaused.clear();
}

}  // namespace game
