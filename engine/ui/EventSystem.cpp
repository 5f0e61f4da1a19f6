/*
 * Drives UI input for one world: tracks the selection, picks the input module that runs, and sorts
 * raycast hits. Activation adds the system to the UiSystem list, whose front entry is the current
 * one, and Tick returns at once on the others. Handlers and modules may destroy objects during a
 * call, so Refs are held across those calls and tested afterwards.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/UiSystem.h"

namespace eng {

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::Current();
  if (!ui || ui->eventSystems().empty()) return nullptr;
  return ui->eventSystems().front();
}

bool EventSystem::Exists() {
  World* world = World::Current();
  return world && static_cast<bool>(world->FindObjectOfType<EventSystem>());
}

void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData) {
  if (selecting_) {
    Log::Error(std::string("Attempting to select ") + (selected ? selected->name() : "nothing") +
                   " while already selecting an object.",
               this);
    return;
  }
  // Selecting the selected object again, or nothing when nothing is selected, sends no events.
  if (selected_.get() == selected) return;
  // Clears the flag on every way out, even when an exception leaves a handler; otherwise all later
  // selections would be refused.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(selecting_);
  BaseEventData own(this);
  BaseEventData& data = eventData ? *eventData : own;
  // The deselect handler may destroy the object about to be selected, so it is held by Ref rather
  // than by the raw pointer.
  const Ref<SceneObject> next(selected);
  // During this call selected_ is still the old object; the select handlers below already see the
  // new one.
  EventDispatch::Execute(selected_, data, &IDeselectHandler::OnDeselect);
  selected_ = next;
  EventDispatch::Execute(selected_, data, &ISelectHandler::OnSelect);
}

BaseInputModule* EventSystem::currentInputModule() const { return currentModule_.get(); }

void EventSystem::UpdateModules() {
  modules_.clear();
  for (auto& m : GetComponents<BaseInputModule>()) {
    if (m->isActiveAndEnabled()) modules_.push_back(m);
  }
  // A module that was disabled stops being the current one.
  if (currentModule_ && !currentModule_->isActiveAndEnabled()) {
    Ref<BaseInputModule> old = currentModule_;
    // Cleared before the module is told, so code reached from DeactivateModule finds no current
    // module.
    currentModule_ = nullptr;
    old->DeactivateModule();
  }
}

// Null is allowed and leaves no current module. The old module is deactivated while it is still
// the current one, before the new one is activated.
void EventSystem::ChangeEventModule(BaseInputModule* module) {
  if (currentModule_.get() == module) return;
  if (BaseInputModule* old = currentModule_.get()) old->DeactivateModule();
  currentModule_ = module;
  if (module) module->ActivateModule();
}

void EventSystem::OnActivated() {
  UiSystem::Of(world()).AddEventSystem(this);
  UpdateModules();
}

void EventSystem::OnStarted() {
  if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject);
}

void EventSystem::OnDeactivated() {
  if (Ref<BaseInputModule> old = currentModule_) {
    currentModule_ = nullptr;
    old->DeactivateModule();
  }
  if (auto* ui = UiSystem::Find(world())) ui->RemoveEventSystem(this);
}

void EventSystem::Tick() {
  if (current() != this) return;
  // A module's update may destroy this event system; the Ref shows that before any member is
  // touched again.
  const Ref<EventSystem> self(this);
  // A snapshot: modules may be enabled or disabled while they run.
  const std::vector<Ref<BaseInputModule>> modules = modules_;
  for (const auto& m : modules) {
    if (m && m->isActiveAndEnabled()) m->UpdateModule();
  }
  if (!self || !isActiveAndEnabled()) return;
  bool changed = false;
  for (const auto& m : modules) {
    if (m && m->isActiveAndEnabled() && m->IsModuleSupported() && m->ShouldActivateModule()) {
      if (currentModule_ != m) {
        ChangeEventModule(m.get());
        changed = true;
      }
      break;
    }
  }
  // When no module asks to be active, the first supported one is taken, so input still has a
  // module to go to.
  if (!currentModule_) {
    for (const auto& m : modules) {
      if (m && m->isActiveAndEnabled() && m->IsModuleSupported()) {
        ChangeEventModule(m.get());
        changed = true;
        break;
      }
    }
  }
  if (!changed && currentModule_) currentModule_->Process();
}

namespace {
// Comparator where the larger value comes first: Descending(5, 2) is -1, so 5 goes ahead of 2.
int Descending(int a, int b) { return a == b ? 0 : (a < b ? 1 : -1); }
template <class T>
int Ascending(T a, T b) {
  return a == b ? 0 : (a < b ? -1 : 1);
}
}  // namespace

int EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
  BaseRaycaster* lm = lhs.module.get();
  BaseRaycaster* rm = rhs.module.get();
  // Two hits of the same raycaster, or a hit without one, skip straight to the sorting layer.
  if (lm != rm && lm && rm) {
    Camera* lc = lm->eventCamera();
    Camera* rc = rm->eventCamera();
    if (lc && rc && lc->depth != rc->depth) return lc->depth < rc->depth ? 1 : -1;
    if (int c = Descending(lm->sortOrderPriority(), rm->sortOrderPriority())) return c;
    if (int c = Descending(lm->renderOrderPriority(), rm->renderOrderPriority())) return c;
  }
  if (int c = Descending(lhs.sortingLayer, rhs.sortingLayer)) return c;
  if (int c = Descending(lhs.sortingOrder, rhs.sortingOrder)) return c;
  // Draw depths are compared only under one root raycaster; otherwise distance decides next.
  if (lhs.depth != rhs.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster())
    return Descending(lhs.depth, rhs.depth);
  if (int c = Ascending(lhs.distance, rhs.distance)) return c;
  // The index is the position at which a hit was appended, so full ties keep the order in which
  // they were found.
  return Ascending(lhs.index, rhs.index);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  UiSystem* ui = UiSystem::Find(world());
  if (!ui) return;
  const auto& raycasters = ui->raycasters();
  for (size_t i = 0; i < raycasters.size(); ++i) {
    BaseRaycaster* r = raycasters[i];
    if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
  }
  // Insertion sort: stable, needs no buffer, and stays in bounds whatever the comparer says
  // (the depth rule makes it no strict order across roots).
  for (size_t i = 1; i < results.size(); ++i) {
    // Swaps only on a strictly negative result, which leaves equal hits in place.
    for (size_t j = i; j > 0 && RaycastComparer(results[j], results[j - 1]) < 0; --j)
      std::swap(results[j], results[j - 1]);
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  BaseInputModule* m = currentModule_.get();
  return m && m->IsPointerOverGameObject(pointerId);
}

}  // namespace eng
