/*
 * Decides whether a UI element accepts interaction by climbing its transform chain and consulting
 * the canvas groups on each object.
 */
#include "core/Extensions/UIExtension.h"

#include "core/ListPool.h"
#include "engine/ui/CanvasGroup.h"

namespace vexa::UIExtension {

bool IsCanvasGroupInteractable(eng::Transform* transform) {
  auto list = ListPool<eng::CanvasGroup*>::Get();
  bool result = true;
  for (eng::Transform* t = transform; t; t = t->parent()) {
    // One list serves every level, so the child's groups must go before the parent's are
    // collected.
    list->clear();
    t->sceneObject()->ForEachComponent([&](eng::Component* c) {
      if (auto* g = dynamic_cast<eng::CanvasGroup*>(c)) list->push_back(g);
    });
    bool stop = false;
    for (eng::CanvasGroup* g : *list) {
      if (!g->interactable()) {
        result = false;
        stop = true;
        break;
      }
      if (g->ignoreParentGroups()) {
        stop = true;
        break;
      }
    }
    // The inner breaks leave only the group loop; this flag ends the climb while still reaching
    // Release.
    if (stop) break;
  }
  ListPool<eng::CanvasGroup*>::Release(list);
  return result;
}

}  // namespace vexa::UIExtension
