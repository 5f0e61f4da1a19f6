#pragma once
// A full-screen loading mask: fades in over the current scene, switches to the "Loading" scene,
// loads the scene GameManager names in the background and fades out once it is there. Its
// object survives scene loads (it is made from the template "GUI/LoadingMaskGUI"). Every fade
// runs on real time, 0.5 s per half, also while the time scale is 0.
#include <memory>
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/core/Connection.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LoadingMaskGUI final : public vexa::VexaSingleton<LoadingMaskGUI> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{
      .DontDestroyOnLoad = true, .LoadFromTemplate = true, .TemplateName = "GUI/LoadingMaskGUI"};
  // Alpha per second of every fade.
  static constexpr float kFadeRate = 2.f;

  // The mask's artwork, faded in after the backdrop and out before it.
  std::vector<eng::Ref<eng::Image>> images;
  std::vector<eng::Ref<eng::Text>> texts;
  // The full-screen backdrop, black.
  eng::Ref<eng::Image> BackGround;
  ENG_STORED(LoadingMaskGUI, vexa::VexaSingleton<LoadingMaskGUI>, images, texts, BackGround)

  // The awaited scene has loaded.
  bool loaded = false;
  // The background load of the next scene.
  std::shared_ptr<eng::AsyncOperation> async;
  // The fade now running on the mask, or none.
  static inline eng::RoutineHandle currentFadeRoutine;

  // Shows the mask (stopping a fade that runs), fades it in, which switches to "Loading", then
  // waits until that scene has loaded. Run it on a host that outlives scene loads.
  static eng::Routine StartLoading();
  eng::Routine FadeIn();
  eng::Routine FadeOut();
  // Waits for the background load: frame by frame up to 90 %, then until it is done.
  eng::Routine AsyncLoadLevel();
  // Loads GameManager::NextScene in the background, or the build index NextSceneID unless it
  // is -1, and waits for it on the mask.
  void StartAsyncLoading();
  void OnFadeInFinish();
  void OnFadeOutFinish();
  // After every scene load while the mask is active: the first after StartLoading only notes
  // it; the next restarts the mask's object and fades out.
  void OnSceneWasLoaded(int level);

  static void ResetForTests() { currentFadeRoutine = {}; }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void SetArtworkColor(eng::Color color);
  eng::Connection sceneLoaded_;
};

}  // namespace game
