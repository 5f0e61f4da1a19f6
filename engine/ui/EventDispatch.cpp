/*
 * Keeps a stack of reusable component lists, one for each dispatch now running, and holds the
 * checks and logging that the dispatch templates share.
 */
#include "engine/ui/EventDispatch.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"

namespace eng::EventDispatch::detail {

namespace {
// One list per nesting level of dispatches, kept for reuse.
struct ScratchStack {
  // Each list has its own heap block, so growing the outer vector never moves a list that an outer
  // dispatch still uses.
  std::vector<std::unique_ptr<std::vector<Ref<Component>>>> lists;
  size_t depth = 0;
};
ScratchStack& Stack() {
  static ScratchStack stack;
  return stack;
}
}  // namespace

bool Eligible(Component* c) {
  if (!c || !c->IsAlive()) return false;
  if (dynamic_cast<Behaviour*>(c)) return c->isActiveAndEnabled();
  return c->sceneObject() && c->sceneObject()->activeInHierarchy();
}

Scratch::Scratch() {
  ScratchStack& s = Stack();
  if (s.depth == s.lists.size()) s.lists.push_back(std::make_unique<std::vector<Ref<Component>>>());
  list_ = s.lists[s.depth++].get();
  list_->clear();
}

Scratch::~Scratch() {
  list_->clear();
  --Stack().depth;
}

// Must be called from inside a catch block: the bare throw raises the current exception again.
void LogHandlerException(const Component* handler) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, handler);
  }
}

}  // namespace eng::EventDispatch::detail
