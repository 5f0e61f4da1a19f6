/*
 * Keeps the game's speed as a product of keyed factors and runs pauses, lerps, bullet time, frame
 * timers and level changes around it. Single factor changes go through the add or remove call,
 * which hands the new product to the engine. A gradual resume or a lerp is a job that calls back
 * into OnCallback on the one instance, while bullet time and the timers are coroutines that step
 * once per frame. A level load records its target and then starts a LoadingHandler routine, which
 * comes back through BetweenSceneLoad to reset the factors.
 */
#include "loadinghandler/GameManager.h"

#include <algorithm>

#include "callbackmanager/CallbackManager.h"
#include "core/RoutineHandler.h"
#include "engine/math/Mathf.h"
#include "engine/platform/GC.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "loadinghandler/LoadingHandler.h"

namespace vexa {

namespace {

eng::RoutineHandle StartOnHandler(eng::Routine routine) {
  return RoutineHandler::Instance()->StartRoutine(std::move(routine));
}

// An action may hold no handler: OnBeforeLevelLoaded starts empty, so the test must stay.
template <class... Args>
void Raise(const eng::MulticastDelegate<void(Args...)>& action, Args... args) {
  if (action) action(args...);
}

}  // namespace

void GameManager::Init() { pausedTimeScale = 1.f; }

// ---------------------------------------------------------------- time scale

void GameManager::UpdateTimeScale(float mod) { eng::Time::SetTimeScale(mod * CurrentTimeScale()); }

// Other factors survive a pause: with bullet time at 0.3 and pause at 0 the product is 0, and once
// the pause key goes it is 0.3 again without anyone having saved it.
float GameManager::CurrentTimeScale() {
  float product = 1.f;
  for (const auto& [key, value] : TimeScaleModifiers) product *= value;
  return product;
}

// A second value for the same key replaces the first: setting 0.5 twice gives 0.5, not 0.25.
void GameManager::AddTimeScaleModifier(int key, float value) {
  TimeScaleModifiers[key] = value;
  UpdateTimeScale();
}

// An absent key is created, so a lerp needs no add beforehand, and its next step puts the factor
// back after SetDefault has emptied the table.
void GameManager::ChangeTimeScaleModifier(int key, float value) { AddTimeScaleModifier(key, value); }

void GameManager::RemoveTimeScaleModifier(int key) {
  TimeScaleModifiers.Remove(key);
  UpdateTimeScale();
}

// hasValue sets an absent key apart from a stored 0, which is a real factor while paused.
GameManager::ModifierValue GameManager::GetTimeScaleModifier(int key) {
  ModifierValue result;
  result.hasValue = TimeScaleModifiers.TryGetValue(key, result.value);
  return result;
}

float GameManager::ConvertTimeScaleToFixeDeltaTime() { return eng::Time::timeScale() / 50.f; }

// Looks for the key, not for the value 0: halfway through a gradual resume the factor is above 0
// and the game still counts as paused.
bool GameManager::IsPaused() { return TimeScaleModifiers.ContainsKey(MODIFIER_PAUSE); }

// Routines on this delta are not slowed by the time scale they change themselves, yet they stand
// still during a pause.
float GameManager::RealUnscaledDeltaTime() { return IsPaused() ? 0.f : eng::Time::unscaledDeltaTime(); }

void GameManager::Pause() {
  if (IsPaused()) return;  // paused already, or resuming: the resume completes
  // The factor goes in before the event, so OnPause handlers already see IsPaused true and a time
  // scale of 0.
  AddTimeScaleModifier(MODIFIER_PAUSE, 0.f);
  OnPause.Raise();
}

void GameManager::Resume(float time) {
  if (!IsPaused()) return;
  // Only minus infinity, the default, takes the direct way; a time of 0 still goes through a job.
  if (time > -std::numeric_limits<float>::infinity()) {
    GameManager& self = Instance();
    // A second Resume during the climb also gets here, because IsPaused still holds. The old job
    // is cancelled so that two jobs never write the pause factor, and the climb starts again with
    // the new time.
    self.SetPauseModifierToken.Cancel();
    self.SetPauseModifierToken =
        CallbackManager::PeriodicCallbackPersistent(&self, MID_SET_PAUSE_MODIFIER, MID_ON_PAUSE_MODIFIER_END,
                                                    time, true, CallbackManager::RUNNER_TYPE_UPDATE);
  } else {
    RemoveTimeScaleModifier(MODIFIER_PAUSE);
  }
  // Raised when a gradual resume starts, not when it ends, so handlers may still find IsPaused
  // true.
  OnResume.Raise();
}

// The job's value is stored directly as the factor, so it has to be a progress towards 1 and not a
// number of seconds.
void GameManager::SetPauseModifier(float time) { ChangeTimeScaleModifier(MODIFIER_PAUSE, time); }

// Leaving the key at 1 would give the same speed, but IsPaused would stay true; removing it is
// what ends the pause.
void GameManager::OnPauseModifierEnd() { RemoveTimeScaleModifier(MODIFIER_PAUSE); }

void GameManager::SetDefault() {
  // Must come before the table is cleared for good: one more step of the resume job would put key
  // 0 back and the game would count as paused.
  Instance().SetPauseModifierToken.Cancel();
  eng::Time::SetTimeScale(1.f);
  pausedTimeScale = 1.f;
  TimeScaleModifiers.Clear();
  UpdateTimeScale();
}

void GameManager::LerpTimeModifier(int id, float from, float to, float delay,
                                   std::function<void()> onFinish) {
  // The job carries only a method id and a time, so the rest of the lerp lives in these statics.
  // That allows one lerp at a time, whatever its id; a replaced lerp leaves its factor where it
  // had got to.
  LerpTimeID = id;
  LerpTimeFrom = from;
  LerpTimeTo = to;
  GameManager& self = Instance();
  self.LerpTimeInternalToken.Cancel();
  if (onFinish) {
    LerpTimeFinishAction = std::move(onFinish);
    self.LerpTimeInternalToken =
        CallbackManager::PeriodicCallbackPersistent(&self, MID_LERP_TIME_INTERNAL, MID_ON_LERP_TIME_END,
                                                    delay, true, CallbackManager::RUNNER_TYPE_UPDATE);
  } else {
    LerpTimeFinishAction = nullptr;
    self.LerpTimeInternalToken = CallbackManager::PeriodicCallbackPersistent(
        &self, MID_LERP_TIME_INTERNAL, delay, true, CallbackManager::RUNNER_TYPE_UPDATE);
  }
}

void GameManager::LerpTimeInternal(float time) {
  // From 1 to 0.2 at time 0.5 this gives 1 + 0.5 * (0.2 - 1) = 0.6. The clamp keeps a late step
  // from going past the end value.
  ChangeTimeScaleModifier(LerpTimeID, LerpTimeFrom + eng::Mathf::Clamp01(time) * (LerpTimeTo - LerpTimeFrom));
}

void GameManager::OnLerpTimeEnd() {
  if (LerpTimeFinishAction) LerpTimeFinishAction();
}

// ---------------------------------------------------------------- bullet time

void GameManager::BulletTime(float scale, float fadeDuration, std::function<void(float)> action,
                             std::function<void()> onFinish) {
  // The -1 selects the open-ended form: the routine fades in, calls onFinish and leaves the factor
  // in the table.
  BulletTime(scale, fadeDuration, -1.f, std::move(action), std::move(onFinish));
}

void GameManager::BulletTime(float scale, float fadeDuration, float duration,
                             std::function<void(float)> action, std::function<void()> onFinish) {
  float startScale = 1.f;
  // Starting from the factor in force avoids a jump in speed: a fade back that has reached 0.6
  // goes on from 0.6 towards the new scale.
  if (ModifierValue current = GetTimeScaleModifier(MODIFIER_BULLET_TIME); current.hasValue) {
    startScale = current.value;
    RemoveTimeScaleModifier(MODIFIER_BULLET_TIME);
  }
  // Stopped before the new routine starts, otherwise both would write the bullet-time factor each
  // frame.
  if (bulletRoutine) RoutineHandler::Instance()->StopRoutine(bulletRoutine);
  bulletRoutine = {};
  eng::RoutineHandle started = StartOnHandler(BulletTimeEnumerator(startScale, scale, fadeDuration, duration,
                                                                   std::move(action), std::move(onFinish)));
  // A bullet time over within its first step has already forgotten itself.
  if (started.IsRunning()) bulletRoutine = std::move(started);
}

eng::Routine GameManager::BulletTimeEnumerator(float startScale, float targetScale, float fadeDuration,
                                               float duration, std::function<void(float)> action,
                                               std::function<void()> onFinish) {
  // Holding action by reference is enough, because it is a by-value parameter and lives in the
  // coroutine frame as long as this lambda.
  auto report = [&action](float elapsed) {
    if (action) action(elapsed);
  };
  // Keeps the target within 0 to 1, so bullet time can slow the game down but not speed it up.
  targetScale = eng::Mathf::Clamp01(targetScale);
  AddTimeScaleModifier(MODIFIER_BULLET_TIME, startScale);
  float elapsed = 0.f;
  // Counted from the start, fade-in included: duration 3 and fade 0.5 hold until 2.5 and fade back
  // until about 3. With duration 0.4 and fade 0.5 the hold is 0, and both fades still run in full.
  const float hold = std::max(duration - fadeDuration, 0.f);

  // A fadeDuration of 0 skips the loop, and with it the division by fadeDuration.
  while (elapsed < fadeDuration) {
    elapsed += RealUnscaledDeltaTime();
    ChangeTimeScaleModifier(
        MODIFIER_BULLET_TIME,
        startScale + (targetScale - startScale) * eng::Mathf::Clamp01(elapsed / fadeDuration));
    report(elapsed);
    co_yield nullptr;
  }
  // Sets the exact target, also when there was no fade to reach it.
  ChangeTimeScaleModifier(MODIFIER_BULLET_TIME, targetScale);
  report(elapsed);

  if (duration >= 0.f) {
    while (elapsed < hold) {
      elapsed += RealUnscaledDeltaTime();
      report(elapsed);
      co_yield nullptr;
    }
    // The fade back needs its own clock from 0, while elapsed goes on counting the whole effect
    // for action.
    float t = 0.f;
    while (t < fadeDuration) {
      const float delta = RealUnscaledDeltaTime();
      t += delta;
      elapsed += delta;
      ChangeTimeScaleModifier(MODIFIER_BULLET_TIME,
                              targetScale + (1.f - targetScale) * eng::Mathf::Clamp01(t / fadeDuration));
      report(elapsed);
      co_yield nullptr;
    }
    RemoveTimeScaleModifier(MODIFIER_BULLET_TIME);
    report(elapsed);
  }
  if (onFinish) onFinish();
  bulletRoutine = {};
}

// ---------------------------------------------------------------- frame timers

eng::RoutineHandle GameManager::FrameEnumerator(float duration, std::function<void(float)> action) {
  return StartOnHandler(FrameEnumeratorImpl(duration, std::move(action)));
}

eng::RoutineHandle GameManager::ScaledFrameEnumerator(float duration, std::function<void(float)> action) {
  return StartOnHandler(ScaledFrameEnumeratorImpl(duration, std::move(action)));
}

eng::RoutineHandle GameManager::BackwardFrameEnumerator(float duration, std::function<void(float)> action) {
  return StartOnHandler(BackwardFrameEnumeratorImpl(duration, std::move(action)));
}

namespace {

// Counts t from 0 up to duration by `delta` each frame (action(t) after each step), then
// action(duration).
eng::Routine CountUp(float duration, std::function<void(float)> action, float (*delta)()) {
  // With duration 1 and steps of 0.4, action gets 0.4, 0.8 and 1.2, then 1 a frame later. A
  // duration of 0 gives one call with 0 and no wait.
  float t = 0.f;
  while (t < duration) {
    t += delta();
    if (action) action(t);
    co_yield nullptr;
  }
  if (action) action(duration);
}

// Scaled by the engine's time scale, so a timer on it slows down in bullet time.
float ScaledDelta() { return eng::Time::deltaTime(); }

}  // namespace

eng::Routine GameManager::FrameEnumeratorImpl(float duration, std::function<void(float)> action) {
  // With no co_yield of its own this is a plain function that passes on CountUp's routine.
  return CountUp(duration, std::move(action), &RealUnscaledDeltaTime);
}

eng::Routine GameManager::ScaledFrameEnumeratorImpl(float duration, std::function<void(float)> action) {
  return CountUp(duration, std::move(action), &ScaledDelta);
}

eng::Routine GameManager::BackwardFrameEnumeratorImpl(float duration, std::function<void(float)> action) {
  // With duration 1 and steps of 0.4, action gets 0.6, 0.2 and -0.2, then exactly 0.
  float t = duration;
  while (t > 0.f) {
    t -= RealUnscaledDeltaTime();
    if (action) action(t);
    co_yield nullptr;
  }
  if (action) action(0.f);
}

// ---------------------------------------------------------------- level loading

void GameManager::LoadLevel(const std::string& name) {
  // Listeners run before the target is recorded and before LoadingHandler checks it, so this event
  // does not prove that a load will follow.
  Raise(OnLevelLoadStarted);
  LoadWithName(name);
}

void GameManager::LoadLevel(int id) {
  Raise(OnLevelLoadStarted);
  LoadWithID(id);
}

void GameManager::LoadLevel(const std::vector<std::string>& names) {
  Raise(OnLevelLoadStarted);
  LoadWithNames(names);
}

void GameManager::LoadLevel(const std::vector<int>& ids) {
  Raise(OnLevelLoadStarted);
  LoadWithIDs(ids);
}

void GameManager::LoadWithName(const std::string& name) {
  NextScene = name;
  NextSceneID = -1;
  IsMultiple = false;
  // LoadingRoutine takes the name by value, so the coroutine keeps its own copy when the caller's
  // string is gone.
  StartOnHandler(LoadingHandler::LoadingRoutine(name));
}

void GameManager::LoadWithID(int id) {
  NextScene.reset();
  NextSceneID = id;
  IsMultiple = false;
  StartOnHandler(LoadingHandler::LoadingRoutine(id));
}

void GameManager::LoadWithNames(const std::vector<std::string>& names) {
  NextScenesID.reset();
  NextScenes = names;
  IsMultiple = true;
  StartOnHandler(LoadingHandler::LoadingRoutine(names));
}

void GameManager::LoadWithIDs(const std::vector<int>& ids) {
  // ReloadLevel looks at NextScenes first, so names left from an earlier load would win over these
  // ids.
  NextScenes.reset();
  NextScenesID = ids;
  IsMultiple = true;
  StartOnHandler(LoadingHandler::LoadingRoutine(ids));
}

void GameManager::ReloadLevel() {
  if (!IsMultiple) {
    LoadLevel(eng::World::Require().GetActiveScene().name());
  } else if (NextScenes) {
    // Passes a copy because LoadLevel takes a reference, and a listener of OnLevelLoadStarted
    // could change NextScenes before it is read.
    LoadLevel(std::vector<std::string>(*NextScenes));
  } else if (NextScenesID) {
    LoadLevel(std::vector<int>(*NextScenesID));
  }
}

void GameManager::HandleInterfaces() { Raise(OnBeforeLevelLoaded); }

void GameManager::BetweenSceneLoad(bool /*saveStorageManager*/) {
  // Listeners go first, so that what they let go of can still be caught by the release and the
  // collection below. SetDefault comes last and also wipes time factors they have set.
  HandleInterfaces();
  eng::Resources::UnloadUnusedAssets();
  eng::GC::Collect();
  SetDefault();
}

void GameManager::OnSceneUnloaded(int sceneIndex) { Raise(OnSceneUnloadedListeners, sceneIndex); }
void GameManager::OnSceneLoaded(int sceneIndex) { Raise(OnSceneLoadedListeners, sceneIndex); }
void GameManager::OnSceneActivated(int buildIndex) { Raise(OnSceneActivatedListeners, buildIndex); }

// ---------------------------------------------------------------- callbacks

void GameManager::OnCallback(int methodID, float time) {
  // Only the two step methods use time; the two end methods ignore it, and an unknown id does
  // nothing.
  switch (methodID) {
    case MID_LERP_TIME_INTERNAL:
      LerpTimeInternal(time);
      break;
    case MID_ON_LERP_TIME_END:
      OnLerpTimeEnd();
      break;
    case MID_SET_PAUSE_MODIFIER:
      SetPauseModifier(time);
      break;
    case MID_ON_PAUSE_MODIFIER_END:
      OnPauseModifierEnd();
      break;
    default:
      break;
  }
}

void GameManager::FreeTokens() {
  LerpTimeInternalToken.Cancel();
  SetPauseModifierToken.Cancel();
}

void GameManager::ResetForTests() {
  // The jobs are cancelled while the tokens still refer to them; the empty tokens assigned next
  // could not do it.
  Instance().FreeTokens();
  Instance().LerpTimeInternalToken = {};
  Instance().SetPauseModifierToken = {};
  OnBeforeLevelLoaded = nullptr;
  OnPause.Clear();
  OnResume.Clear();
  OnLevelLoadStarted = detail::EmptyAction();
  OnSceneUnloadedListeners = detail::EmptyAction<int>();
  OnSceneLoadedListeners = detail::EmptyAction<int>();
  OnSceneActivatedListeners = detail::EmptyAction<int>();
  pausedTimeScale = 0.f;
  NextScene.reset();
  NextSceneID = 0;
  NextScenes.reset();
  NextScenesID.reset();
  IsMultiple = false;
  TimeScaleModifiers.Clear();
  LerpTimeID = 0;
  LerpTimeFrom = 0.f;
  LerpTimeTo = 0.f;
  LerpTimeFinishAction = nullptr;
  bulletRoutine = {};
}

}  // namespace vexa
