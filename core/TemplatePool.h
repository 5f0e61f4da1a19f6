#pragma once
// A pool of copies of one template scene object: a free stack of inactive copies and the list
// of copies in use. Copies are activated when handed out and deactivated when returned; they
// live in the scene under the template's parent and the pool never destroys them. The template
// object itself becomes the first free object, uncounted, so countActive reads one less than
// the objects in use while the template circulates (-1 right after Init).
#include <cstdint>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vexa {

class TemplatePool {
 public:
  using ObjectRef = eng::Ref<eng::SceneObject>;

  // What copies carry for the engine: not saved with the scene in the editor (4) or in a build
  // (16), not unloaded as an unused asset (32). The engine stores the value as it is.
  static constexpr uint32_t kCopyHideFlags = 52;

  // The object whose copies the pool makes; set by the owner before first use.
  ObjectRef Template;

  TemplatePool() = default;

  // Once: puts the template itself on the free stack (deactivating it).
  void Init();

  // A free copy (or a new one), moved to the last place among its siblings, listed as in
  // use, activated; returns its component of type T (absent when it has none).
  template <class T>
  eng::Ref<T> Get() {
    ObjectRef element = Take();
    return element->GetComponent<T>();
  }

  // Back on the free stack, out of the in-use list, deactivated. Returning the object that is
  // already on top of the free stack is reported and refused: a second push would hand one
  // object to two users. An absent object is refused too (it could never be handed out again).
  void Release(const ObjectRef& element);
  template <class T>
  requires std::is_base_of_v<eng::Component, T>
  void Release(const eng::Ref<T>& element) {
    if (!element) throw eng::ArgumentNull("element");
    Release(ObjectRef(element->sceneObject()));
  }

  // Init, then every copy in use (in list order) is deactivated and freed.
  void Reset();

  // The in-use list itself (not a copy), in the order the copies were handed out.
  [[nodiscard]] std::vector<ObjectRef>& GetUsedElements() { return m_InUseStack; }

  // A copy of the template under the template's own parent, flagged kCopyHideFlags; not
  // activated here.
  ObjectRef CreateNew();

  [[nodiscard]] int32_t countAll() const { return countAll_; }
  [[nodiscard]] int32_t countActive() const { return countAll_ - countInactive(); }
  [[nodiscard]] int32_t countInactive() const { return static_cast<int32_t>(m_Stack.size()); }

 private:
  ObjectRef Take();

  std::vector<ObjectRef> m_Stack;       // free copies, inactive; the top is the back
  std::vector<ObjectRef> m_InUseStack;  // copies handed out, in hand-out order
  bool _initialized = false;
  int32_t countAll_ = 0;
};

}  // namespace vexa
