// The routine and invoke-by-name members of eng::Component, and the binding of a component's
// member tasks to it.
#include "engine/core/Log.h"
#include "engine/routine/Continuations.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/TimedWait.h"
#include "engine/scene/World.h"
#include "engine/task/Task.h"

namespace eng {

namespace {

// Null when the component has no world or its world is being torn down.
Continuations* Runner(const Component& c) { return c.HasWorld() ? Continuations::Find(c.world()) : nullptr; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Looks up a method for a timed call and logs why it cannot be used. A method taking an int is
// found in the table but has only callInt set, so it gets its own warning. Both failures return
// null, and the callers then schedule nothing.
const InvokableMethod* Resolve(const Component& c, std::string_view method, const char* what) {
  const InvokableMethod* m = c.InvokableMethods().Find(method);
  if (m != nullptr && m->call == nullptr) {
    Log::Warning(std::string(what) + ": " + Quoted(method) + " of " + Quoted(c.name()) +
                     " takes an argument; only methods without arguments can be invoked by name.",
                 &c);
    return nullptr;
  }
  if (m == nullptr) {
    Log::Warning(std::string(what) + ": " + Quoted(method) + " is not an invokable method of " +
                     Quoted(c.name()) + ".",
                 &c);
  }
  return m;
}

}  // namespace

// The fallback for classes that list no methods: every lookup in it fails. The ENG_INVOKABLE
// macros override it.
const MethodTable& Component::InvokableMethods() const {
  static const MethodTable empty;
  return empty;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return StartRoutine(std::string_view{}, std::move(routine));
}

// The gate that routines and invokes pass before they start. refusedWork_ limits the log to one
// warning per component, so a loop that keeps starting work during destruction does not flood it.
bool Component::AcceptsNewWork(std::string_view what, std::string_view name) {
  if (IsAlive() && !IsBeingDestroyed()) return true;
  if (!refusedWork_) {
    refusedWork_ = true;
    Log::Warning(
        std::string(what) + " " + Quoted(name) + " refused: " + Quoted(this->name()) + " is being destroyed.",
        this);
  }
  return false;
}

namespace {

// The runner of a new routine on `c`: null (and logged) when `c` cannot run one now.
Continuations* RoutineRunner(Component& c, std::string_view name, bool accepted) {
  // The refusal was already handled in AcceptsNewWork, so nothing more is logged here.
  if (!accepted) return nullptr;
  // Only the object's active state matters: a disabled component on an active object can still
  // start a routine.
  if (c.sceneObject() == nullptr || !c.sceneObject()->activeInHierarchy()) {
    Log::Error(
        "Routine " + Quoted(name) + " could not be started: the object " + Quoted(c.name()) + " is inactive.",
        &c);
    return nullptr;
  }
  return Runner(c);
}

}  // namespace

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
  // An empty routine returns an empty handle before any check, so it logs nothing.
  if (!routine) return {};
  Continuations* runner = RoutineRunner(*this, name, AcceptsNewWork("Routine", name));
  return runner ? runner->routines().Start(this, std::move(routine), name) : RoutineHandle{};
}

// Picks the scheduler for a routine that a task awaits. A component host goes through the same
// checks as StartRoutine and becomes the owner; a null host or another kind of object uses the
// current scheduler with no owner. Without such a scheduler it throws, while a refused component
// gives an empty handle.
RoutineHandle routine_detail::StartAwaitedRoutine(const Object* host, Routine routine) {
  if (auto* component = dynamic_cast<const Component*>(host)) {
    // The host arrives as const, but starting work can change it, for example by setting
    // refusedWork_.
    auto& c = const_cast<Component&>(*component);
    Continuations* runner = RoutineRunner(c, {}, c.AcceptsNewWork("Routine", {}));
    return runner ? runner->routines().StartAwaited(&c, std::move(routine)) : RoutineHandle{};
  }
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  if (scheduler == nullptr) throw InvalidOperation("No frame loop is running: a routine cannot be awaited.");
  return scheduler->StartAwaited(nullptr, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (auto* runner = Runner(*this)) runner->routines().Stop(routine);
}

void Component::StopRoutine(std::string_view name) {
  if (auto* runner = Runner(*this)) runner->routines().Stop(this, name);
}

void Component::StopAllRoutines() {
  if (auto* runner = Runner(*this)) runner->routines().StopAll(this);
}

void Component::Invoke(std::string_view method, float delay) {
  // Checked before the name is resolved, so a component being destroyed does not also log about an
  // unknown method. Unlike a routine, an invoke is accepted on an inactive object.
  if (!AcceptsNewWork("Invoke", method)) return;
  const InvokableMethod* m = Resolve(*this, method, "Invoke");
  Continuations* runner = m ? Runner(*this) : nullptr;
  // The delay becomes an end time on the scaled clock. The repeat interval of -1 sets a single
  // call apart from a repeating one, whose interval is at least 0.
  if (runner) runner->invokes().Schedule(*this, *m, WaitEnd(world().clocks().time, delay), -1.f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
  if (!AcceptsNewWork("InvokeRepeating", method)) return;
  const InvokableMethod* m = Resolve(*this, method, "InvokeRepeating");
  Continuations* runner = m ? Runner(*this) : nullptr;
  // A negative rate must not reach the scheduler, where it would look like Invoke's single call:
  // -2 is passed as 0, and 0.5 stays 0.5.
  if (runner)
    runner->invokes().Schedule(*this, *m, WaitEnd(world().clocks().time, delay),
                               repeatRate > 0.f ? repeatRate : 0.f);
}

void Component::CancelInvoke() {
  if (auto* runner = Runner(*this)) runner->invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
  if (auto* runner = Runner(*this)) runner->invokes().Cancel(*this, method);
}

// Also false when there is no runner, such as for a component without a world.
bool Component::IsInvoking() const {
  auto* runner = Runner(*this);
  return runner && runner->invokes().IsInvoking(*this);
}

bool Component::IsInvoking(std::string_view method) const {
  auto* runner = Runner(*this);
  return runner && runner->invokes().IsInvoking(*this, method);
}

// Reaches every listing component on the object, not just this one. Without an object the message
// is dropped with no warning.
void Component::SendMessage(std::string_view method) const {
  if (sceneObject() != nullptr) eng::SendMessage(*sceneObject(), method);
}

void SendMessage(SceneObject& object, std::string_view method) {
  bool received = false;
  for (Component* c : object.components()) {
    if (!c->IsAlive()) continue;
    const InvokableMethod* m = c->InvokableMethods().Find(method);
    // A method taking an int is passed over like an unlisted one, so if no other component
    // matches, the warning below is logged.
    if (m == nullptr || m->call == nullptr) continue;
    // Set before the call, so a receiver that throws still counts as one.
    received = true;
    try {
      m->call(*c);
    } catch (const std::exception& e) {
      Log::Exception(e, c);
    } catch (...) {
      Log::Write(LogType::Exception, "System.Exception: unknown failure in a message receiver", c);
    }
  }
  if (!received) {
    Log::Warning("SendMessage " + Quoted(method) + " has no receiver on " + Quoted(object.name()) + ".",
                 &object);
  }
}

namespace routine_detail {
// Lets the call wrappers in the invokable header start a routine while Component is only
// forward-declared there. The handle is dropped, but the routine keeps its name, so StopRoutine
// can still end it by that name.
void StartNamedRoutine(Component& self, std::string_view name, Routine routine) {
  (void)self.StartRoutine(name, std::move(routine));
}
}  // namespace routine_detail

TaskHostGuard TaskHostGuardOf(const Component& host) {
  // The guard shares ownership of the host's slot, not of the host. Each check reads the object
  // pointer through the slot, so it stays valid after the component is gone.
  return TaskHostGuard(
      std::shared_ptr<const void>(host.slot(), host.slot().get()),
      [](const void* slot) noexcept {
        // A task resumed while its host is being destroyed ends there too.
        const Object* host = static_cast<const detail::ObjectSlot*>(slot)->object;
        return host != nullptr && !host->IsBeingDestroyed();
      },
      &host);
}

}  // namespace eng
