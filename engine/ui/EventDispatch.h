#pragma once
// Sending UI events to the handlers of an object. A handler is a live component that
// implements the handler interface and, for a behaviour, is active and enabled. Handlers may
// destroy their object, other objects or the event system while they run: the handlers of an
// object are collected before the first is called, each is checked again before its call, and
// a destroyed object gets nothing more. An exception from a handler is logged and the others
// still run.
#include <type_traits>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace eng::EventDispatch {

namespace detail {
[[nodiscard]] bool Eligible(Component* c);
// A scratch list of components for one dispatch; nested dispatches get their own.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<Ref<Component>>& list() { return *list_; }

 private:
  std::vector<Ref<Component>>* list_;
};
void LogHandlerException(const Component* handler);
}  // namespace detail

// Whether the object has a handler for H.
template <class H>
[[nodiscard]] bool CanHandle(const SceneObject* object) {
  if (!object || !object->IsAlive()) return false;
  bool found = false;
  object->ForEachComponent([&](Component* c) {
    if (!found && dynamic_cast<H*>(c) && detail::Eligible(c)) found = true;
  });
  return found;
}

// Calls `fn` on every handler of H on the object; true when there was one.
template <class H, class D, class Data>
requires std::is_base_of_v<D, Data>
bool Execute(SceneObject* object, Data& data, void (H::*fn)(D&)) {
  if (!object || !object->IsAlive()) return false;
  detail::Scratch scratch;
  auto& list = scratch.list();
  object->ForEachComponent([&](Component* c) {
    if (dynamic_cast<H*>(c) && detail::Eligible(c)) list.emplace_back(c);
  });
  const Ref<SceneObject> keep(object);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!keep) break;
    Component* c = list[i].get();
    // Checked again: an earlier handler may have destroyed or disabled it.
    if (!c || (i > 0 && !detail::Eligible(c))) continue;
    try {
      (dynamic_cast<H*>(c)->*fn)(static_cast<D&>(data));
    } catch (const std::exception&) {
      detail::LogHandlerException(c);
    }
  }
  return !list.empty();
}
template <class H, class D, class Data>
requires std::is_base_of_v<D, Data>
bool Execute(const Ref<SceneObject>& object, Data& data, void (H::*fn)(D&)) {
  return Execute(object.get(), data, fn);
}

// The nearest object from `root` up (root included) with a handler of H; absent when none.
template <class H>
[[nodiscard]] SceneObject* GetEventHandler(SceneObject* root) {
  for (Transform* t = root && root->IsAlive() ? root->transform() : nullptr; t; t = t->parent()) {
    if (CanHandle<H>(t->sceneObject())) return t->sceneObject();
  }
  return nullptr;
}
template <class H>
[[nodiscard]] SceneObject* GetEventHandler(const Ref<SceneObject>& root) {
  return GetEventHandler<H>(root.get());
}

// Sends to the nearest handler from `root` up; returns the object that handled it, or absent.
template <class H, class D, class Data>
requires std::is_base_of_v<D, Data> SceneObject* ExecuteHierarchy(SceneObject* root, Data& data,
                                                                  void (H::*fn)(D&)) {
  SceneObject* target = GetEventHandler<H>(root);
  if (!target) return nullptr;
  const Ref<SceneObject> keep(target);
  Execute(target, data, fn);
  return keep.get();
}
template <class H, class D, class Data>
requires std::is_base_of_v<D, Data> SceneObject* ExecuteHierarchy(const Ref<SceneObject>& root, Data& data,
                                                                  void (H::*fn)(D&)) {
  return ExecuteHierarchy(root.get(), data, fn);
}

}  // namespace eng::EventDispatch
