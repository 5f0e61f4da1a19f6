#pragma once
// RoutineHandler: the persistent host of routines that outlive scene changes, the source of the
// application's pause, quit, start and scene-loaded events, and two queues of delayed calls (one
// on real time, one on scaled game time), each served by a single timer routine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace vexa {

class RoutineHandler;

// One pending call: Delay is the wait still left as of the queue's invokeStart.
class InvokeItem {
 public:
  std::function<void()> Method;
  float Delay = 0.f;
  std::string Name;
};

// A queue of delayed calls sorted by due time, on real time.
class BaseInvoker {
 public:
  explicit BaseInvoker(eng::Ref<RoutineHandler> handler) : Handler(std::move(handler)) {}
  virtual ~BaseInvoker() = default;

  float invokeStart = 0.f;
  std::vector<InvokeItem> MethodList;
  eng::Ref<RoutineHandler> Handler;
  eng::RoutineHandle currentRoutine;

  // Seconds on this queue's clock.
  [[nodiscard]] virtual float currentTime() const;
  // The timer routine: fires the front call once `delay` seconds of this clock have passed.
  virtual eng::Routine InvokeEnumerator(float delay);

  // Queues a call after every queued call with an equal delay; restarts the timer only when the
  // call went to the front (or the queue was empty).
  void Add(std::function<void()> action, float delay, std::string name);
  // Removes every call under `name` and restarts the timer.
  void CancelMethod(const std::string& name);
  // Stops the timer, books the elapsed time and starts a timer for the front call.
  void Refresh();
  // Remaining wait of the first call under `uUID`; 0 when there is none.
  [[nodiscard]] float GetMethodDelta(const std::string& uUID) const;

 protected:
  // This frame's time step on this queue's clock.
  [[nodiscard]] virtual float frameTime() const;
  void DelayFixer();
  void InvokeFinished();
};

class UnScaledInvoker final : public BaseInvoker {
 public:
  using BaseInvoker::BaseInvoker;
};

class ScaledInvoker final : public BaseInvoker {
 public:
  using BaseInvoker::BaseInvoker;
  [[nodiscard]] float currentTime() const override;
  eng::Routine InvokeEnumerator(float delay) override;

 protected:
  [[nodiscard]] float frameTime() const override;
};

class RoutineHandler final : public VexaSingleton<RoutineHandler> {
 public:
  static constexpr VexaSingletonAttribute vexaSingleton{.DontDestroyOnLoad = true};

  // Raised after every scene load, on quit, on pause (true) / resume (false), and once when the
  // handler starts. Subscribing is safe from any thread; raising happens on the main thread.
  static inline eng::Event<void()> OnSceneWasLoadedEvent;
  static inline eng::Event<void()> OnAppQuitEvent;
  static inline eng::Event<void(bool)> OnAppPauseEvent;
  static inline eng::Event<void()> OnStart;

  std::unique_ptr<vexa::UnScaledInvoker> UnScaledInvoker;
  std::unique_ptr<vexa::ScaledInvoker> ScaledInvoker;

  // Makes the persistent handler if there is none (start-up, right after the first scene).
  static void Initialize();

  // Delayed calls; real time unless `unscaled` is false. A delay of 0 on an empty queue runs
  // the call before this returns. The call runs later, from the handler, which outlives scenes:
  // a closure that captures an object (`this` of a component) must name it as `context` (or be
  // wrapped with eng::IfAlive), and is then skipped once that object is destroyed. A closure
  // without a context may capture only what lives as long as the handler.
  static void Invoke(std::function<void()> action, float delay, const std::string& name = "",
                     bool unscaled = true);
  static void Invoke(const eng::Object* context, std::function<void()> action, float delay,
                     const std::string& name = "", bool unscaled = true);
  void invoke(std::function<void()> action, float delay, const std::string& name = "", bool unscaled = true);
  // Cancels every call under `name` in both queues; none or "" cancels nothing.
  static void CancelMethodInvoke(const std::string& name);
  void cancelMethodInvoke(const std::string& name);
  // Raises an exception carrying `str` one second of real time from now, from the timer.
  static void ThrowException(const std::string& str);

  // Ready-made waits. A click is the primary pointer button or the Return key going down this
  // frame. The *Enumerator forms are not started; the others start on the handler. The closures
  // run on later frames: with a `context`, the wait ends quietly once that object is destroyed
  // (no further predicate or finish call); without one they may capture only what outlives the
  // wait.
  static eng::RoutineHandle WaitForSeconds(float time, bool ignoreTimeScale);
  static eng::Routine WaitForSecondsEnumerator(float time, bool ignoreTimeScale);
  static eng::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale,
                                            std::function<bool(bool)> clickAction,
                                            const eng::Object* context = nullptr);
  static eng::Routine WaitForSecondsOrClick(float time, bool ignoreTimeScale);
  static eng::Routine WaitForSecondsOrClickEnumerator(float time, bool ignoreTimeScale,
                                                      std::function<bool(bool)> clickAction,
                                                      const eng::Object* context = nullptr);
  static eng::RoutineHandle WaitForClick();
  static eng::RoutineHandle WaitForAction(std::function<bool(bool)> waitPredicate,
                                          std::function<void()> onFinishAction,
                                          const eng::Object* context = nullptr);
  static eng::Routine WaitForActionEnumerator(std::function<bool(bool)> waitPredicate,
                                              std::function<void()> onFinishAction = {},
                                              const eng::Object* context = nullptr);
  // The default click test.
  static bool Clicked(bool);

 protected:
  void VexaAwake() override;
  void OnSingletonInitComplete() override;
  void OnStarted() override;
  void OnAppPause(bool pauseStatus) override;
  void OnAppQuit() override;
  void OnDestroyed() override;

 private:
  void OnSceneLoaded();
  int sceneLoadedSubscription_ = 0;
};

}  // namespace vexa
