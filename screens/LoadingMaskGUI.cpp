/*
 * Covers a scene change with a mask that fades in, waits and fades out again. StartLoading runs
 * FadeIn, whose end loads the "Loading" scene, and then waits for loaded; StartAsyncLoading
 * afterwards loads the real target. OnSceneWasLoaded tells the two arrivals apart by loaded: the
 * first sets it and releases StartLoading, the next starts FadeOut, which ends by hiding the mask.
 */
#include "screens/LoadingMaskGUI.h"

#include <algorithm>

#include "core/RoutineHandler.h"
#include "engine/core/IfAlive.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "loadinghandler/GameManager.h"

namespace game {

namespace {
const eng::Color kClear{0.f, 0.f, 0.f, 0.f};

eng::Color Black(float alpha) { return {0.f, 0.f, 0.f, alpha}; }
eng::Color White(float alpha) { return {1.f, 1.f, 1.f, alpha}; }
// Unscaled time keeps the fades moving while the game is paused at time scale 0.
float Step() { return LoadingMaskGUI::kFadeRate * eng::Time::unscaledDeltaTime(); }
}  // namespace

eng::Routine LoadingMaskGUI::StartLoading() {
  const eng::Ref<LoadingMaskGUI> mask = Instance();
  if (!mask) co_return;  // no template to make it from (reported by the singleton)
  mask->sceneObject()->SetActive(true);
  // Two fades running at once would both write the same colours.
  if (currentFadeRoutine) mask->StopRoutine(currentFadeRoutine);
  currentFadeRoutine = mask->StartRoutine(mask->FadeIn());
  // Copied because OnFadeInFinish clears currentFadeRoutine when the fade ends.
  const eng::RoutineHandle fade = currentFadeRoutine;
  co_yield fade;
  if (!mask) co_return;
  mask->loaded = false;
  // A named wait: a capturing closure made inside the yield expression is destroyed twice by
  // some compilers.
  eng::WaitUntil sceneLoaded([mask] { return !mask || mask->loaded; });
  co_yield sceneLoaded;
}

// The background turns opaque before the artwork appears; FadeOut reverses the order. Clamping
// makes each fade end on its exact limit: steps of 0.3 give 0.3, 0.6, 0.9 and 1.
eng::Routine LoadingMaskGUI::FadeIn() {
  SetArtworkColor(kClear);
  for (float alpha = 0.f; alpha < 1.f;) {
    alpha = std::min(1.f, alpha + Step());
    BackGround->SetColor(Black(alpha));
    co_yield nullptr;
  }
  for (float alpha = 0.f; alpha < 1.f;) {
    alpha = std::min(1.f, alpha + Step());
    SetArtworkColor(White(alpha));
    co_yield nullptr;
  }
  OnFadeInFinish();
}

eng::Routine LoadingMaskGUI::FadeOut() {
  for (float alpha = 1.f; alpha > 0.f;) {
    alpha = std::max(0.f, alpha - Step());
    SetArtworkColor(White(alpha));
    co_yield nullptr;
  }
  for (float alpha = 1.f; alpha > 0.f;) {
    alpha = std::max(0.f, alpha - Step());
    BackGround->SetColor(Black(alpha));
    co_yield nullptr;
  }
  OnFadeOutFinish();
}

eng::Routine LoadingMaskGUI::AsyncLoadLevel() {
  // A refused load (an unknown scene) has no operation; the engine has logged it.
  const std::shared_ptr<eng::AsyncOperation> operation = async;
  if (!operation) co_return;
  while (operation->progress() < 0.9f) co_yield nullptr;
  eng::WaitUntil done([operation] { return operation->isDone(); });
  co_yield done;
}

void LoadingMaskGUI::StartAsyncLoading() {
  eng::World& world = eng::World::Require();
  // An ID of -1 means the next scene is given by name instead.
  if (vexa::GameManager::NextSceneID == -1)
    async = world.LoadSceneAsync(vexa::GameManager::NextScene.value_or(""));
  else
    async = world.LoadSceneAsync(vexa::GameManager::NextSceneID);
  StartRoutine(AsyncLoadLevel());
}

void LoadingMaskGUI::OnFadeInFinish() {
  eng::World::Require().LoadScene("Loading");
  currentFadeRoutine = {};
}

void LoadingMaskGUI::OnFadeOutFinish() {
  sceneObject()->SetActive(false);
  currentFadeRoutine = {};
}

void LoadingMaskGUI::OnSceneWasLoaded(int) {
  if (!loaded) {
    loaded = true;
    return;
  }
  // Deactivating the object stops its routines, so the fade-out has to be started after this
  // toggle, not before.
  sceneObject()->SetActive(false);
  sceneObject()->SetActive(true);
  currentFadeRoutine = StartRoutine(FadeOut());
}

void LoadingMaskGUI::OnActivated() {
  VexaSingleton<LoadingMaskGUI>::OnActivated();
  // Only a shown mask follows scene loads: a hidden one must not fade out over a new scene.
  sceneLoaded_ = vexa::RoutineHandler::OnSceneWasLoadedEvent.Connect(
      eng::IfAlive(this, [this] { OnSceneWasLoaded(eng::World::Require().GetActiveScene().buildIndex()); }));
}

void LoadingMaskGUI::OnDeactivated() {
  sceneLoaded_.Disconnect();
  VexaSingleton<LoadingMaskGUI>::OnDeactivated();
}

void LoadingMaskGUI::SetArtworkColor(eng::Color color) {
  for (const eng::Ref<eng::Image>& image : images)
    if (image) image->SetColor(color);
  for (const eng::Ref<eng::Text>& text : texts)
    if (text) text->SetColor(color);
}

}  // namespace game
