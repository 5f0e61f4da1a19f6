#pragma once
// eng::Object: the base of everything the world owns and code reaches through eng::Ref
// (scene objects, components, data assets). The world creates and destroys objects; code
// never deletes one. An object is "absent" once it has been destroyed: every Ref to it then
// tests false, while the object's memory is released later, at a point where no step runs.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/detail/ObjectSlot.h"
#include "engine/scene/fwd.h"

namespace eng {

// Bit flags that keep an object out of listings and saves (only stored and copied here).
enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1u << 0,
  DontSave = 1u << 1,
  NotEditable = 1u << 2,
  HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
};
[[nodiscard]] constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(HideFlags flags, HideFlags f) {
  return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(f)) != 0;
}

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique per process, never reused; positive.
  [[nodiscard]] int32_t instanceId() const { return instanceId_; }
  // A component's name is its scene object's name.
  [[nodiscard]] virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  [[nodiscard]] HideFlags hideFlags() const { return hideFlags_; }
  void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

  // The owning world; set before any step runs (not inside a component's constructor).
  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] bool HasWorld() const { return world_ != nullptr; }

  // False once destroyed (a pending deferred destroy still counts as alive).
  [[nodiscard]] bool IsAlive() const { return slot_->object != nullptr; }
  // A deferred destroy has been requested and not yet carried out.
  [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }
  // Its destruction is under way (its own or its object's OnDeactivated / OnDestroyed steps are
  // running): still alive, but it accepts no new routine or call and its tasks resume no more.
  [[nodiscard]] bool IsBeingDestroyed() const { return destroying_; }

  // Deferred destroy: carried out at the end of the frame (phase 11), or once `delay`
  // seconds of scaled time have passed (the rule of routine/TimedWait.h). Absent objects are
  // ignored.
  static void Destroy(Object* object, float delay = 0.f);
  static void Destroy(const Ref<Object>& object, float delay = 0.f);
  // Destroys at once: steps (OnDeactivated, OnDestroyed) run inside this call.
  static void DestroyImmediate(Object* object);
  static void DestroyImmediate(const Ref<Object>& object);

  [[nodiscard]] const std::shared_ptr<detail::ObjectSlot>& slot() const { return slot_; }

 protected:
  Object();
  explicit Object(std::string name);

 private:
  friend class World;
  friend class SceneObject;

  friend class Component;

  // The small fields come first, beside the table pointer: the frame's per-step loops read a
  // component's table pointer and its two step flags, all in the object's first 16 bytes.
  HideFlags hideFlags_ = HideFlags::None;
  bool destroyPending_ = false;
  bool destroying_ = false;
  // A component's: it is active and enabled; it has run (or skipped) its start step.
  bool activated_ = false;
  bool started_ = false;
  std::shared_ptr<detail::ObjectSlot> slot_;
  World* world_ = nullptr;
  std::string name_;
  int32_t instanceId_ = 0;
};

}  // namespace eng
