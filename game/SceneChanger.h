#pragma once
// Every scene change of the game: one named scene replacing the loaded ones, and an additive
// load with a scene history that the game does not use.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class SceneChanger final : public eng::Behaviour {
 public:
  // Names of additive loads.
  static inline std::vector<std::string> sceneHistory;
  // Roots of the active scene that an additive load switched off.
  static inline std::vector<eng::Ref<eng::SceneObject>> activeSceneObjectsBeforeScenePaused;

  // Starts unloading every loaded scene, then loads `name` as the only scene (nothing waits for
  // the unloads). A name that is not a scene of the build is logged as an error and changes
  // nothing.
  static void LoadScene(const std::string& name);
  // Switches the active scene's active roots off, remembers them and loads `name` on top.
  static void LoadSceneAdditive(const std::string& name);
  // Unloads the last scene of the history and switches the remembered roots back on; false
  // when the history holds fewer than two names.
  static bool PreviousScene();
  // Unloads every loaded scene of that name and loads it again on top.
  static void RestartScene(const std::string& name);

  static void ResetForTests();

 protected:
  // Kept across loads; "galaxy" starts the history.
  void OnStarted() override;
};

}  // namespace game
