#pragma once
// The logo scene's component: the boot sequence. It shows the splash logo and a loading
// indicator while the engine services, the advertisement service and analytics start, the
// catalogue pre-warms and the player signs in; then it initialises the global state and opens
// the first scene (the intro, the galaxy map or the first tutorial level).
#include <functional>
#include <optional>

#include "core/BaseBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

class Logo final : public vexa::BaseBehaviour {
 public:
  // The splash logo; its colour's alpha is faded.
  eng::Ref<eng::Image> LogoImage;
  // Not used by the sequence.
  eng::Sprite imageSplashScreen;
  // Put into LogoImage when the sequence starts.
  eng::Sprite imageBootLogo;
  // Seconds of each logo fade; the loading indicator fades in half of it.
  float FadeDuration = 1.f;
  // Least seconds the loading indicator stays up, from the end of the logo's fade-in.
  float WaitDuration = 2.f;
  // The loading indicator; its group alpha is faded.
  eng::Ref<eng::CanvasGroup> LoadingGroup;

  // Completed once the pre-warm has finished; shared by every PreWarm call for the whole run.
  static inline std::optional<eng::CompletionSource<>> prewarmSource;

  // Engine services and advertisement service waits that fail or stall cost at most these.
  static constexpr float kEngineServicesBudget = 10.f;  // seconds of real time
  static constexpr float kAdInitBudget = 5.f;           // seconds of unscaled time

  // Turns the render pipeline's run-time debug UI off.
  void DisableRenderPipelineDebugFeature();
  // The boot sequence; started, not awaited, by the start step.
  eng::Task<> Fade();
  // Done when the advertisement service reports initialised, or after kAdInitBudget.
  eng::Task<> WaitForAdInit();
  // Starts the pre-warm (BuildConfigLoader::InitializeAsync) once; every call awaits it.
  static eng::Task<> PreWarm();

  static void ResetForTests() { prewarmSource.reset(); }

  ENG_STORED(Logo, vexa::BaseBehaviour, LogoImage, imageSplashScreen, imageBootLogo, FadeDuration,
             WaitDuration, LoadingGroup)

 protected:
  void OnStarted() override;

 private:
  // Yields frames, adding the unscaled frame time, until `done` or `seconds` have gathered.
  // The callers keep `done` and `apply` alive until the task ends (named locals of theirs): a
  // closure with captures made inside a co_await expression is not safe with every compiler.
  eng::Task<> WaitUnscaled(float seconds, const std::function<bool()>& done);
  // Fades `apply`'s value from `from` to `to` over `seconds` of scaled time.
  eng::Task<> FadeValue(float from, float to, float seconds, const std::function<void(float)>& apply);
  void SetLogoAlpha(float alpha);
  void ChooseFirstScene();
};

}  // namespace game
