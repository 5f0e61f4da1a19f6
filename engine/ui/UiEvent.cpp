/*
 * Runs one stored listener call: the method is looked up by name on the target and called with no
 * argument or one int. Whatever it throws ends in the log, so the caller's loop goes on to the
 * next listener.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"
#include "engine/routine/Invokable.h"

namespace eng::detail {

void LogListenerException() {
  try {
    // Rethrows the exception in flight to learn its type, so the function may run only inside a
    // catch block; elsewhere a bare throw terminates the program.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown failure in a UI event listener");
  }
}

void RunPersistentCall(const PersistentCall& call, const int* eventValue) {
  Component* target = call.target.get();
  if (!target) return;
  const InvokableMethod* m = target->InvokableMethods().Find(call.method);
  const bool wantsInt = call.argument != PersistentCall::Argument::None;
  if (!m || (wantsInt ? m->callInt == nullptr : m->call == nullptr) ||
      (call.argument == PersistentCall::Argument::EventValue && !eventValue)) {
    Log::Warning(
        "A UI event listener calls \"" + call.method + "\", which \"" + target->name() +
            (wantsInt ? "\" does not list as a method of one int." : "\" does not list as a method."),
        target);
    return;
  }
  try {
    if (!wantsInt) {
      m->call(*target);
    } else {
      m->callInt(*target, call.argument == PersistentCall::Argument::Int ? call.intArgument : *eventValue);
    }
  } catch (...) {
    LogListenerException();
  }
}

}  // namespace eng::detail
