/*
 * Runs delayed calls and timed waits on engine coroutines. Each invoker keeps its calls sorted by
 * remaining delay and runs one coroutine for the front entry; when that ends, the entry is removed
 * and called, and a new coroutine starts for the next. The handler singleton owns one invoker on
 * scaled time and one on unscaled time, made in OnSingletonInitComplete, which has to run before
 * anything is queued or cancelled. A scene load restarts both. The WaitFor functions bypass the
 * queues and use a coroutine of their own.
 */
#include "core/RoutineHandler.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/IfAlive.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/scene/Time.h"

namespace vexa {

// --- BaseInvoker ---

float BaseInvoker::currentTime() const { return eng::Time::realtimeSinceStartup(); }
float BaseInvoker::frameTime() const { return eng::Time::unscaledDeltaTime(); }
// Both clocks are overridden as a pair: frameTime drives the coroutine while currentTime measures
// what is left, so they must follow the same time scale.
float ScaledInvoker::currentTime() const { return eng::Time::time(); }
float ScaledInvoker::frameTime() const { return eng::Time::deltaTime(); }

// Counts frame times up to delay: 0.05 with frames of 0.02 fires on the fourth step, and 0 fires
// on the first, without a yield.
eng::Routine BaseInvoker::InvokeEnumerator(float delay) {
  // The first step, inside the start call, already counts this frame's time.
  float t = 0.f;
  while (true) {
    if (!(t < delay)) {
      InvokeFinished();
      co_return;
    }
    t += frameTime();
    co_yield nullptr;
  }
}

eng::Routine ScaledInvoker::InvokeEnumerator(float delay) { return BaseInvoker::InvokeEnumerator(delay); }

// Turns each delay into the time left from now: 2 and 5 become 0.5 and 3.5 after 1.5 seconds. The
// caller must set invokeStart right after, or the same span is subtracted again.
void BaseInvoker::DelayFixer() {
  const float elapsed = currentTime() - invokeStart;
  for (auto& item : MethodList) item.Delay = std::max(item.Delay - elapsed, 0.f);
}

void BaseInvoker::Add(std::function<void()> action, float delay, std::string name) {
  // Old delays are brought up to now first, so that they compare with the new one.
  DelayFixer();
  invokeStart = currentTime();
  const bool wasEmpty = MethodList.empty();
  // Strictly greater: calls with equal delays keep the order they were added in.
  auto at = std::find_if(MethodList.begin(), MethodList.end(),
                         [delay](const InvokeItem& i) { return i.Delay > delay; });
  const bool atFront = at == MethodList.begin();
  MethodList.insert(at, InvokeItem{std::move(action), delay, std::move(name)});
  // For an entry behind the front the running coroutine stays right, since it already waits for
  // the earliest call.
  if (wasEmpty || atFront) Refresh();
}

void BaseInvoker::Refresh() {
  if (currentRoutine && Handler) Handler->StopRoutine(currentRoutine);
  DelayFixer();
  invokeStart = currentTime();
  if (MethodList.empty()) return;
  if (!Handler) return;
  currentRoutine = Handler->StartRoutine(InvokeEnumerator(MethodList.front().Delay));
}

void BaseInvoker::InvokeFinished() {
  if (MethodList.empty()) return;
  // Taken out before it runs, because the call may add or cancel entries and so shift the list.
  InvokeItem item = std::move(MethodList.front());
  MethodList.erase(MethodList.begin());
  // A failing call is reported and the queue goes on.
  try {
    if (item.Method) item.Method();
  } catch (const std::exception& e) {
    eng::Log::Exception(e, Handler ? Handler.get() : nullptr);
  } catch (...) {
    eng::Log::Write(eng::LogType::Exception, "System.Exception: unknown failure in a delayed call",
                    Handler ? Handler.get() : nullptr);
  }
  if (!MethodList.empty()) Refresh();
}

void BaseInvoker::CancelMethod(const std::string& name) {
  std::erase_if(MethodList, [&](const InvokeItem& i) { return i.Name == name; });
  Refresh();
}

// Takes the first match. 0 also stands for an unknown name, and the result is not clamped, so an
// overdue call reads below 0.
float BaseInvoker::GetMethodDelta(const std::string& uUID) const {
  for (const auto& item : MethodList)
    if (item.Name == uUID) return item.Delay - (currentTime() - invokeStart);
  return 0.f;
}

// --- RoutineHandler ---

void RoutineHandler::Initialize() { VexaSingleton<RoutineHandler>::Init(); }

void RoutineHandler::VexaAwake() {
  VexaSingleton<RoutineHandler>::VexaAwake();
  sceneLoadedSubscription_ =
      world().sceneLoaded.Add([this](eng::Scene, eng::LoadSceneMode) { OnSceneLoaded(); });
}

void RoutineHandler::OnSingletonInitComplete() {
  VexaSingleton<RoutineHandler>::OnSingletonInitComplete();
  // The vexa:: prefix is needed because the members hide the types of the same name.
  UnScaledInvoker = std::make_unique<vexa::UnScaledInvoker>(Instance());
  ScaledInvoker = std::make_unique<vexa::ScaledInvoker>(Instance());
}

void RoutineHandler::OnSceneLoaded() {
  // A call that fell due during the load can fire inside Refresh, before the event is raised.
  if (UnScaledInvoker) UnScaledInvoker->Refresh();
  if (ScaledInvoker) ScaledInvoker->Refresh();
  OnSceneWasLoadedEvent.Raise();
}

void RoutineHandler::OnStarted() {
  VexaSingleton<RoutineHandler>::OnStarted();
  OnStart.Raise();
}

void RoutineHandler::OnAppPause(bool pauseStatus) {
  VexaSingleton<RoutineHandler>::OnAppPause(pauseStatus);
  OnAppPauseEvent.Raise(pauseStatus);
}

void RoutineHandler::OnAppQuit() {
  VexaSingleton<RoutineHandler>::OnAppQuit();
  OnAppQuitEvent.Raise();
}

void RoutineHandler::OnDestroyed() {
  // The subscription captures this, so it goes before the object does.
  world().sceneLoaded.Remove(sceneLoadedSubscription_);
  VexaSingleton<RoutineHandler>::OnDestroyed();
}

void RoutineHandler::Invoke(std::function<void()> action, float delay, const std::string& name,
                            bool unscaled) {
  Instance()->invoke(std::move(action), delay, name, unscaled);
}

void RoutineHandler::Invoke(const eng::Object* context, std::function<void()> action, float delay,
                            const std::string& name, bool unscaled) {
  // The context guards only the action; the entry stays queued for its full delay.
  Invoke(eng::IfAlive(context, std::move(action)), delay, name, unscaled);
}

void RoutineHandler::invoke(std::function<void()> action, float delay, const std::string& name,
                            bool unscaled) {
  if (unscaled) {
    UnScaledInvoker->Add(std::move(action), delay, name);
  } else {
    ScaledInvoker->Add(std::move(action), delay, name);
  }
}

void RoutineHandler::CancelMethodInvoke(const std::string& name) { Instance()->cancelMethodInvoke(name); }

void RoutineHandler::cancelMethodInvoke(const std::string& name) {
  // Unnamed calls share the empty name, so it would cancel all of them.
  if (name.empty()) return;
  UnScaledInvoker->CancelMethod(name);
  ScaledInvoker->CancelMethod(name);
}

void RoutineHandler::ThrowException(const std::string& str) {
  // The exception surfaces in InvokeFinished, which logs it; the caller never sees it.
  Invoke([str] { throw eng::Exception(str); }, 1.f, "", true);
}

// The parameter is unused and only fits the bool(bool) predicate type.
bool RoutineHandler::Clicked(bool) {
  return eng::Input::GetMouseButtonDown(0) || eng::Input::GetKeyDown(eng::KeyCode::Return);
}

eng::Routine RoutineHandler::WaitForSecondsEnumerator(float time, bool ignoreTimeScale) {
  float t = 0.f;
  while (t < time) {
    t += ignoreTimeScale ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    co_yield nullptr;
  }
}

eng::RoutineHandle RoutineHandler::WaitForSeconds(float time, bool ignoreTimeScale) {
  return Instance()->StartRoutine(WaitForSecondsEnumerator(time, ignoreTimeScale));
}

namespace {
// The liveness of a wait's context: always alive without one.
class ContextLife {
 public:
  explicit ContextLife(const eng::Object* context)
      : slot_(context ? context->slot() : nullptr), object_(slot_ ? slot_->object : nullptr) {}
  // Compares addresses without touching the object; the shared slot stays readable after the
  // object is gone.
  [[nodiscard]] bool alive() const { return !slot_ || slot_->object == object_; }

 private:
  std::shared_ptr<const eng::detail::ObjectSlot> slot_;
  const eng::Object* object_ = nullptr;
};
}  // namespace

eng::Routine RoutineHandler::WaitForSecondsOrClickEnumerator(float time, bool ignoreTimeScale,
                                                             std::function<bool(bool)> clickAction,
                                                             const eng::Object* context) {
  const ContextLife life(context);
  float t = 0.f;
  while (t < time) {
    // Tested before clickAction, which may use the context.
    if (!life.alive()) co_return;
    if (clickAction && clickAction(true)) co_return;
    t += ignoreTimeScale ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    co_yield nullptr;
  }
}

// Returns the routine unstarted, unlike WaitForSeconds; the caller runs it.
eng::Routine RoutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale,
                                                   std::function<bool(bool)> clickAction,
                                                   const eng::Object* context) {
  return WaitForSecondsOrClickEnumerator(time, ignoreTimeScale, std::move(clickAction), context);
}

eng::Routine RoutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale) {
  return WaitForSecondsOrClickEnumerator(time, ignoreTimeScale, &RoutineHandler::Clicked);
}

// A true from waitPredicate means keep waiting, and the predicate must not be empty.
eng::Routine RoutineHandler::WaitForActionEnumerator(std::function<bool(bool)> waitPredicate,
                                                     std::function<void()> onFinishAction,
                                                     const eng::Object* context) {
  const ContextLife life(context);
  while (life.alive() && waitPredicate(true)) co_yield nullptr;
  // Tested again, since the predicate may have ended the context; a dead one skips onFinishAction.
  if (life.alive() && onFinishAction) onFinishAction();
}

eng::RoutineHandle RoutineHandler::WaitForClick() {
  return Instance()->StartRoutine(WaitForActionEnumerator([](bool b) { return !Clicked(b); }));
}

eng::RoutineHandle RoutineHandler::WaitForAction(std::function<bool(bool)> waitPredicate,
                                                 std::function<void()> onFinishAction,
                                                 const eng::Object* context) {
  return Instance()->StartRoutine(
      WaitForActionEnumerator(std::move(waitPredicate), std::move(onFinishAction), context));
}

}  // namespace vexa
