// The routine and invoke-by-name members of eng::Component, and the binding of a component's
// member tasks to it.
#include "engine/core/Log.h"
#include "engine/routine/Continuations.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/World.h"
#include "engine/task/Task.h"

namespace eng {

namespace {

// Null when the component has no world or its world is being torn down.
Continuations* Runner(const Component& c) { return c.HasWorld() ? Continuations::Find(c.world()) : nullptr; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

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

const MethodTable& Component::InvokableMethods() const {
  static const MethodTable empty;
  return empty;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return StartRoutine(std::string_view{}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
  if (!routine) return {};
  if (!IsAlive() || sceneObject() == nullptr || !sceneObject()->activeInHierarchy()) {
    Log::Error("Routine " + Quoted(name) + " could not be started: the object " + Quoted(this->name()) +
                   " is inactive.",
               this);
    return {};
  }
  Continuations* runner = Runner(*this);
  return runner ? runner->routines().Start(this, std::move(routine), name) : RoutineHandle{};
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
  const InvokableMethod* m = Resolve(*this, method, "Invoke");
  Continuations* runner = m ? Runner(*this) : nullptr;
  if (runner) runner->invokes().Schedule(*this, *m, world().clocks().time + delay, -1.f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
  const InvokableMethod* m = Resolve(*this, method, "InvokeRepeating");
  Continuations* runner = m ? Runner(*this) : nullptr;
  if (runner)
    runner->invokes().Schedule(*this, *m, world().clocks().time + delay, repeatRate > 0.f ? repeatRate : 0.f);
}

void Component::CancelInvoke() {
  if (auto* runner = Runner(*this)) runner->invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
  if (auto* runner = Runner(*this)) runner->invokes().Cancel(*this, method);
}

bool Component::IsInvoking() const {
  auto* runner = Runner(*this);
  return runner && runner->invokes().IsInvoking(*this);
}

bool Component::IsInvoking(std::string_view method) const {
  auto* runner = Runner(*this);
  return runner && runner->invokes().IsInvoking(*this, method);
}

void Component::SendMessage(std::string_view method) const {
  if (sceneObject() != nullptr) eng::SendMessage(*sceneObject(), method);
}

void SendMessage(SceneObject& object, std::string_view method) {
  bool received = false;
  for (Component* c : object.components()) {
    if (!c->IsAlive()) continue;
    const InvokableMethod* m = c->InvokableMethods().Find(method);
    if (m == nullptr || m->call == nullptr) continue;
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
void StartNamedRoutine(Component& self, std::string_view name, Routine routine) {
  (void)self.StartRoutine(name, std::move(routine));
}
}  // namespace routine_detail

TaskHostGuard TaskHostGuardOf(const Component& host) {
  return TaskHostGuard(
      std::shared_ptr<const void>(host.slot(), host.slot().get()),
      [](const void* slot) noexcept {
        return static_cast<const detail::ObjectSlot*>(slot)->object != nullptr;
      },
      &host);
}

}  // namespace eng
