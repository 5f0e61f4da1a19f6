#pragma once
// eng::Component: a part of a scene object that the world drives through its steps.
//
// Steps (the world calls them; they are public only so the world can tell at AddComponent
// which ones a class overrides: declare overrides protected or private). A class pays nothing
// per frame for a step it does not override.
//   OnCreated      once, on the first activation of the object (also for a disabled component)
//   OnActivated    on becoming active and enabled (AddComponent, Instantiate, SetActive(true),
//                  enabling, a scene load)
//   OnStarted      once, before the first Tick, in the frame after the component was activated
//   PhysicsTick    every physics step (phase 5); Tick every frame (phase 6); LateTick (phase 9)
//   OnDeactivated  on deactivation, on disabling and before destruction
//   OnDestroyed    on destruction, when OnCreated ran
//   OnAppPause / OnAppQuit  injected application events (phase 1)
//   OnHit*, OnOverlap* (2D and 3D)  buffered contacts, after each physics step
//   OnAnimStateBegin / End          animator state changes (phase 8)
//   OnParticleHit   a colliding particle system reaches one of the object's colliders
//                   (after each physics step's contact steps)
// UI steps, run synchronously inside the call that causes them, on the live components of
// the affected objects that are active in the hierarchy (enabled or not):
//   OnGroupStateChanged   a UI group on the object or above it changed (its values, enabling,
//                         disabling, adding one) or the object was re-parented
//   OnBeforeParentChanged the object or an ancestor is about to be re-parented
//   OnParentChanged       ... has been re-parented
//   OnCanvasParentChanged the nearest canvas may have changed: a canvas above was enabled,
//                         disabled or added, or the object was re-parented
//   OnRectTransformDimensionsChange  the object's rectangle changed size or pivot
// A re-parenting runs OnBeforeParentChanged, then OnParentChanged, OnCanvasParentChanged and
// OnGroupStateChanged, each over the whole moved subtree before the next.
// A disabled component, or one on an inactive object, gets no Tick, PhysicsTick or LateTick.
// An exception thrown from a step is caught and logged; the frame goes on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Steps.h"
#include "engine/scene/detail/ComponentPool.h"
#include "engine/scene/detail/ListOwner.h"

namespace eng {

class MethodTable;

class Component : public Object {
 public:
  ~Component() override;

  // Components of one size are stored side by side (see detail/ComponentPool.h).
  static void* operator new(std::size_t size) { return detail::AllocateComponent(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeComponent(block, size); }

  // The owner; never null for a component the world created.
  [[nodiscard]] SceneObject* sceneObject() const { return owner_; }
  [[nodiscard]] Transform* transform() const;

  [[nodiscard]] const std::string& name() const override;
  void SetName(std::string name) override;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  // Active and enabled right now (OnActivated ran and OnDeactivated did not follow).
  [[nodiscard]] bool isActiveAndEnabled() const { return activated_; }
  // OnStarted has run (or was due and the class does not override it).
  [[nodiscard]] bool started() const { return started_; }
  // True while the owner's scene is being unloaded (readable from OnDestroyed), and once quit
  // has been delivered.
  [[nodiscard]] bool IsSceneUnloading() const;

  // Component queries, as on the owner (see SceneObject).
  template <class T>
  [[nodiscard]] Ref<T> GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponents() const;
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

  [[nodiscard]] StepMask stepMask() const { return stepMask_; }
  [[nodiscard]] bool Overrides(Step step) const { return (stepMask_ & StepBit(step)) != 0; }

  // --- routines and invoke by name (engine/routine) ---
  // The routine's first step runs inside the call. Routines stop when the object is
  // deactivated or the component destroyed (not when it is only disabled); starting one on an
  // inactive object logs an error and starts nothing. A component whose destruction is under
  // way accepts no new routine or call: it logs one warning and ignores them all.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  // Every routine of this component started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  // Calls a method of this class's ENG_INVOKABLE list after `delay` seconds of scaled time
  // (never inside this call); repeating calls follow every `repeatRate` seconds. Pending calls
  // survive deactivation and end with destruction. An unknown name logs a warning.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  [[nodiscard]] bool IsInvoking() const;
  [[nodiscard]] bool IsInvoking(std::string_view method) const;
  // Calls `method` on every component of this object that lists it (see Invokable.h).
  void SendMessage(std::string_view method) const;
  // This class's ENG_INVOKABLE list (empty unless the class declares one).
  [[nodiscard]] virtual const MethodTable& InvokableMethods() const;

  // Copy support (see Stored.h); generated by ENG_STORED.
  virtual void CopyStoredFrom(const Component& source);
  virtual void RemapStoredRefs(const RefRemap& remap);
  // The roots of the ENG_STORED and ENG_INVOKABLE chains.
  ENG_LIST_OWNER(EngStoredOwner, Component)
  ENG_LIST_OWNER(EngInvokableOwner, Component)

  // --- steps ---
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnStarted() {}
  virtual void Tick() {}
  virtual void PhysicsTick() {}
  virtual void LateTick() {}
  virtual void OnDeactivated() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppQuit() {}
  virtual void OnHitBegin(const Hit2D&) {}
  virtual void OnHitStay(const Hit2D&) {}
  virtual void OnHitEnd(const Hit2D&) {}
  virtual void OnOverlapBegin(const Overlap2D&) {}
  virtual void OnOverlapStay(const Overlap2D&) {}
  virtual void OnOverlapEnd(const Overlap2D&) {}
  virtual void OnHitBegin3D(const Hit3D&) {}
  virtual void OnHitStay3D(const Hit3D&) {}
  virtual void OnHitEnd3D(const Hit3D&) {}
  virtual void OnOverlapBegin3D(const Overlap3D&) {}
  virtual void OnOverlapStay3D(const Overlap3D&) {}
  virtual void OnOverlapEnd3D(const Overlap3D&) {}
  virtual void OnAnimStateBegin(const AnimStateEvent&) {}
  virtual void OnAnimStateEnd(const AnimStateEvent&) {}
  virtual void OnParticleHit(const ParticleHit&) {}
  virtual void OnGroupStateChanged() {}
  virtual void OnBeforeParentChanged() {}
  virtual void OnParentChanged() {}
  virtual void OnCanvasParentChanged() {}
  virtual void OnRectTransformDimensionsChange() {}

 protected:
  Component() = default;

  // Behaviour's enabled flag lives here so the world reads it without a cast; plain
  // components are always enabled.
  bool enabled_ = true;

 private:
  friend class World;
  friend class SceneObject;
  friend class Behaviour;
  friend RoutineHandle routine_detail::StartAwaitedRoutine(const Object* host, Routine routine);

  using Factory = Component* (*)();

  // False once its destruction is under way (the first refusal is logged as a warning).
  bool AcceptsNewWork(std::string_view what, std::string_view name);

  SceneObject* owner_ = nullptr;
  Factory factory_ = nullptr;
  uint64_t creationSerial_ = 0;
  StepMask stepMask_ = 0;
  bool created_ = false;
  bool queuedForStart_ = false;
  bool refusedWork_ = false;
};

}  // namespace eng

#include "engine/scene/SceneObject.h"
