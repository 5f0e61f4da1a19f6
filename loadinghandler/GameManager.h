#pragma once
// GameManager: game time and level changes.
//
// Time: the engine's time scale is always the product of the factors in TimeScaleModifiers
// (1 when empty), recomputed after every change, so independent slow-downs multiply. Key 0
// is the pause factor (0 while paused, rising to 1 during a gradual resume), key -1 bullet
// time; other keys are free for callers. Gradual changes are jobs of the callback manager on
// real time; bullet time and the frame timers are routines on the routine handler.
//
// Levels: LoadLevel remembers what was asked for (NextScene / NextSceneID / NextScenes /
// NextScenesID, IsMultiple) and starts the loading handler's cycle, which calls back
// BetweenSceneLoad and the three scene notifications.
//
// Nearly everything is static; the one instance (BasicSingleton<GameManager>::Instance())
// receives the callback manager's calls and holds the two job tokens. Main thread only, except
// subscribing to OnPause / OnResume, which is safe from any thread.
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "callbackmanager/ICallbackReceiver.h"
#include "callbackmanager/JobCancellationToken.h"
#include "core/BasicSingleton.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace vexa {

namespace detail {
// The start value of the listener actions: one handler that does nothing.
template <class... Args>
eng::MulticastDelegate<void(Args...)> EmptyAction() {
  return eng::MulticastDelegate<void(Args...)>(eng::Delegate<void(Args...)>([](Args...) {}));
}
}  // namespace detail

class GameManager : public BasicSingleton<GameManager>, public ICallbackReceiver {
 public:
  using Action = eng::MulticastDelegate<void()>;
  using IndexAction = eng::MulticastDelegate<void(int)>;

  static constexpr int MODIFIER_PAUSE = 0;
  static constexpr int MODIFIER_BULLET_TIME = -1;
  static constexpr int MID_LERP_TIME_INTERNAL = 0;
  static constexpr int MID_ON_LERP_TIME_END = 1;
  static constexpr int MID_SET_PAUSE_MODIFIER = 2;
  static constexpr int MID_ON_PAUSE_MODIFIER_END = 3;

  // Raised by BetweenSceneLoad; none until someone sets it.
  static inline Action OnBeforeLevelLoaded;
  static inline eng::Event<void()> OnPause;
  static inline eng::Event<void()> OnResume;
  // Raised by every LoadLevel.
  static inline Action OnLevelLoadStarted = detail::EmptyAction();
  // The scene notifications, with the build index of the scene concerned.
  static inline IndexAction OnSceneUnloadedListeners = detail::EmptyAction<int>();
  static inline IndexAction OnSceneLoadedListeners = detail::EmptyAction<int>();
  static inline IndexAction OnSceneActivatedListeners = detail::EmptyAction<int>();
  // 0 until Init; 1 after Init and SetDefault. Read by the game's camera.
  static inline float pausedTimeScale = 0.f;
  // Name of the last single load by name; none after a load by index.
  static inline std::optional<std::string> NextScene;
  // Build index of the last single load by index; -1 after a load by name.
  static inline int NextSceneID = 0;
  static inline std::optional<std::vector<std::string>> NextScenes;
  static inline std::optional<std::vector<int>> NextScenesID;
  static inline bool IsMultiple = false;
  static inline eng::Dictionary<int, float> TimeScaleModifiers;
  static inline int LerpTimeID = 0;
  static inline float LerpTimeFrom = 0.f;
  static inline float LerpTimeTo = 0.f;
  static inline std::function<void()> LerpTimeFinishAction;
  // The running bullet-time routine; none when there is none.
  static inline eng::RoutineHandle bulletRoutine;

  // The running lerp's and the running gradual resume's jobs.
  JobCancellationToken LerpTimeInternalToken;
  JobCancellationToken SetPauseModifierToken;

  GameManager() = default;

  // Start-up, once after the first scene has loaded: pausedTimeScale = 1.
  static void Init();

  // --- time scale ---
  // The engine's time scale = mod x the product of the table.
  static void UpdateTimeScale(float mod = 1.f);
  [[nodiscard]] static float CurrentTimeScale();
  static void AddTimeScaleModifier(int key, float value);
  static void ChangeTimeScaleModifier(int key, float value);
  // An absent key removes nothing; the time scale is updated either way.
  static void RemoveTimeScaleModifier(int key);
  struct ModifierValue {
    bool hasValue = false;
    float value = 0.f;
  };
  [[nodiscard]] static ModifierValue GetTimeScaleModifier(int key);
  // The physics step (0.02 s) scaled: the engine's time scale / 50. Sets nothing.
  [[nodiscard]] static float ConvertTimeScaleToFixeDeltaTime();
  [[nodiscard]] static bool IsPaused();
  // 0 while paused, else the engine's unscaled frame delta.
  [[nodiscard]] static float RealUnscaledDeltaTime();

  // Adds the pause factor 0 and raises OnPause; nothing when paused or resuming.
  static void Pause();
  // Not paused: nothing. Otherwise raises OnResume at once; with a time above -infinity the
  // game speeds up from still to normal over that many seconds of real time (IsPaused holds
  // until the end), else the pause factor goes at once.
  static void Resume(float time = -std::numeric_limits<float>::infinity());
  // Cancels a gradual resume, empties the table, time scale 1, pausedTimeScale 1.
  static void SetDefault();
  // Moves factor `id` from `from` to `to` over `delay` seconds of real time (a running lerp is
  // replaced), then calls onFinish. The factor stays in the table afterwards.
  static void LerpTimeModifier(int id, float from, float to, float delay,
                               std::function<void()> onFinish = {});

  // Slow motion: fades the bullet-time factor from its current value (1 when absent) to
  // `scale` over fadeDuration, holds until duration - fadeDuration in all, fades back to 1 and
  // removes it, then calls onFinish. A negative duration keeps the slow motion until something
  // removes key -1. A running bullet time is stopped first (its onFinish is not called). Runs
  // on real time that stands still while paused; action gets the elapsed seconds.
  static void BulletTime(float scale, float fadeDuration, std::function<void(float)> action = {},
                         std::function<void()> onFinish = {});
  static void BulletTime(float scale, float fadeDuration, float duration,
                         std::function<void(float)> action = {}, std::function<void()> onFinish = {});
  static eng::Routine BulletTimeEnumerator(float startScale, float targetScale, float fadeDuration,
                                           float duration, std::function<void(float)> action,
                                           std::function<void()> onFinish);

  // Per-frame timers on the routine handler: action(t) each frame while t runs to duration (on
  // RealUnscaledDeltaTime, the scaled delta, or down to 0), then action(duration) or action(0)
  // exactly. The last in-loop value may overshoot.
  static eng::RoutineHandle FrameEnumerator(float duration, std::function<void(float)> action = {});
  static eng::RoutineHandle ScaledFrameEnumerator(float duration, std::function<void(float)> action = {});
  static eng::RoutineHandle BackwardFrameEnumerator(float duration, std::function<void(float)> action = {});
  static eng::Routine FrameEnumeratorImpl(float duration, std::function<void(float)> action);
  static eng::Routine ScaledFrameEnumeratorImpl(float duration, std::function<void(float)> action);
  static eng::Routine BackwardFrameEnumeratorImpl(float duration, std::function<void(float)> action);

  // --- level loading ---
  static void LoadLevel(const std::string& name);
  static void LoadLevel(int id);
  static void LoadLevel(const std::vector<std::string>& names);
  static void LoadLevel(const std::vector<int>& ids);
  static void LoadWithName(const std::string& name);
  static void LoadWithID(int id);
  static void LoadWithNames(const std::vector<std::string>& names);
  static void LoadWithIDs(const std::vector<int>& ids);
  // Single: the active scene again, by its name. Multiple: NextScenes when set, else
  // NextScenesID.
  static void ReloadLevel();
  // Between the scenes of a loading cycle: OnBeforeLevelLoaded, the release of unused assets,
  // a garbage collection, SetDefault. A running lerp or bullet time goes on. The flag has no
  // effect.
  static void BetweenSceneLoad(bool saveStorageManager = false);
  static void OnSceneUnloaded(int sceneIndex);
  static void OnSceneLoaded(int sceneIndex);
  static void OnSceneActivated(int buildIndex);

  // 0 LerpTimeInternal, 1 OnLerpTimeEnd, 2 SetPauseModifier, 3 OnPauseModifierEnd.
  void OnCallback(int methodID, float time) override;
  // Cancels both jobs.
  void FreeTokens();

  // Back to the static start values; the jobs cancelled and the bullet time forgotten.
  static void ResetForTests();

 private:
  static void HandleInterfaces();
  static void LerpTimeInternal(float time);
  static void OnLerpTimeEnd();
  static void SetPauseModifier(float time);
  static void OnPauseModifierEnd();
};

}  // namespace vexa
