/*
 * Runs the boot as one coroutine, Fade, started when the component starts and left to run by
 * itself. Fade chains the fades through FadeValue and bounds its waits for outside services
 * through WaitUnscaled, so a silent service delays the boot but does not hold it. PreWarm is
 * started in the background before sign-in and joined after the fade-out, both calls sharing
 * prewarmSource. The controllers are initialised after that, and the scene choice comes last.
 */
#include "game/Logo.h"

#include <exception>

#include "buildconfig/BuildConfigLoader.h"
#include "core/EnumeratorExtension.h"
#include "core/Extensions/ColorExtension.h"
#include "core/RoutineHandler.h"
#include "core/VexaLogger.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderPipelineDebug.h"
#include "engine/scene/Time.h"
#include "engine/services/EngineServices.h"
#include "engine/task/TaskScheduler.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/SceneChanger.h"
#include "game/VariableDataController.h"
#include "loadinghandler/LoadingHandler.h"
#include "screens/AdMediationService.h"
#include "world/MusicController.h"

namespace game {

void Logo::OnStarted() {
  DisableRenderPipelineDebugFeature();
  // Hidden before the coroutine starts, so the logo does not flash at full alpha before its
  // fade-in.
  SetLogoAlpha(0.f);
  (void)Fade();
}

void Logo::DisableRenderPipelineDebugFeature() {
  eng::RenderPipelineDebug::Current().SetEnableRuntimeUI(false);
}

void Logo::SetLogoAlpha(float alpha) {
  LogoImage->SetColor(vexa::ColorExtension::SetAlpha(LogoImage->color(), alpha));
}

eng::Task<> Logo::FadeValue(float from, float to, float seconds, const std::function<void(float)>& apply) {
  co_await vexa::EnumeratorExtension::PeriodicActionScaledEnumerator(
      seconds, [&](float t) { apply(eng::Mathf::Lerp(from, to, t)); });
}

// The condition is tested before the first yield, so one that already holds costs no frame.
// Running out of time is not an error: the task ends normally, and a caller that cares must test
// the state itself.
eng::Task<> Logo::WaitUnscaled(float seconds, const std::function<bool()>& done) {
  float elapsed = 0.f;
  while (elapsed < seconds && !done()) {
    elapsed += eng::Time::unscaledDeltaTime();
    co_await eng::NextFrame();
  }
}

eng::Task<> Logo::WaitForAdInit() {
  const eng::Ref<AdMediationService> service = AdMediationService::Instance();
  const std::function<bool()> initialized = [service] { return service->IsMediationServiceInitialized; };
  co_await WaitUnscaled(kAdInitBudget, initialized);
}

eng::Task<> Logo::PreWarm() {
  if (prewarmSource) {
    co_await prewarmSource->Task();
    co_return;
  }
  // Stored before the first await, so a call that arrives while the load is still running joins it
  // instead of starting a second one.
  prewarmSource.emplace();
  eng::CompletionSource<> source = *prewarmSource;
  try {
    co_await vexa::BuildConfigLoader::InitializeAsync();
  } catch (...) {
    // Later callers get the failure instead of waiting for ever.
    source.TrySetException(std::current_exception());
    // The first caller runs the load itself and does not await the source, so it needs the
    // exception as well.
    throw;
  }
  source.TrySetResult();
}

eng::Task<> Logo::Fade() {
  // The engine services, analytics and the advertisement service are optional: a failure is
  // logged and the boot goes on.
  eng::EngineServices* services = nullptr;
  try {
    services = &eng::EngineServices::Current();
    (void)services->InitializeAsync();
  } catch (const std::exception& e) {
    // A null pointer makes the later wait for the services be skipped.
    services = nullptr;
    VexaLogger::LogException(e, this);
  }
  try {
    AdMediationService::Instance()->StartInitialization();
  } catch (const std::exception& e) {
    VexaLogger::LogException(e, this);
  }
  const std::function<void(float)> logoAlpha = [this](float a) { SetLogoAlpha(a); };
  const std::function<void(float)> groupAlpha = [this](float a) { LoadingGroup->SetAlpha(a); };
  LogoImage->SetSprite(imageBootLogo);
  cachedTransform()->SetLocalScale({0.7f, 0.7f, 0.7f});
  co_await FadeValue(0.f, 1.f, FadeDuration, logoAlpha);
  // Taken after the logo's fade-in, so the indicator's own fade, the service waits and the sign-in
  // all count towards WaitDuration.
  const float startTime = eng::Time::time();
  co_await FadeValue(0.f, 1.f, FadeDuration / 2.f, groupAlpha);
  try {
    co_await WaitForAdInit();
  } catch (const std::exception& e) {
    VexaLogger::LogException(e, this);
  }
  if (services) {
    // Offline, the start-up may never answer: it gets the sign-in's budget and is then left to
    // finish on its own.
    const std::function<bool()> answered = [services] {
      return services->state() != eng::EngineServices::State::Initializing;
    };
    co_await WaitUnscaled(kEngineServicesBudget, answered);
    // Awaited again only once the state has left Initializing, so that a failed start-up reaches
    // the log without waiting past the budget.
    if (services->state() != eng::EngineServices::State::Initializing) {
      try {
        co_await services->InitializeAsync();
      } catch (const std::exception& e) {
        VexaLogger::LogException(e, this);
      }
    }
  }
  try {
    eng::EngineServices::Current().analytics().StartDataCollection();
  } catch (const std::exception& e) {
    VexaLogger::LogException(e, this);
  }
  (void)PreWarm();
  co_await DuzeDataController::StartAuthentication();
  // With WaitDuration 2 and sign-in finished 1.2 seconds after startTime, 0.8 is left and the
  // delay is 800 ms; at 2 seconds or more there is no delay.
  const float remaining = WaitDuration - (eng::Time::time() - startTime);
  if (remaining > 0.f) co_await eng::Delay(eng::Mathf::RoundToInt(remaining * 1000.f), true);
  co_await FadeValue(1.f, 0.f, FadeDuration / 2.f, groupAlpha);
  co_await FadeValue(1.f, 0.f, FadeDuration, logoAlpha);
  // Joins the pre-warm begun before sign-in; the steps below run only once it has succeeded.
  co_await PreWarm();
  AppController::AppControllerInit();
  MusicController::MusicControllerInit();
  VariableDataController::UpdateList();
  ChooseFirstScene();
}

void Logo::ChooseFirstScene() {
  // The intro flag is tested first, so a player who has not seen the intro gets it whatever the
  // tutorial flag says.
  if (!DuzeDataController::GetHasSeenIntro()) {
    SceneChanger::LoadScene("Intro");
  } else if (DuzeDataController::GetCompleteTutorial()) {
    SceneChanger::LoadScene("galaxy");
  } else {
    // Set before loading starts and in step with the scene name: prefix "Tutorial" and level 0 go
    // with "Tutorial_0". Change them together.
    AppController::PLANET_LEVEL_PREFIX = "Tutorial";
    AppController::PLAY_LEVEL = 0;
    vexa::RoutineHandler::Instance()->StartRoutine(vexa::LoadingHandler::LoadingRoutine("Tutorial_0"));
  }
}

}  // namespace game
