/*
 * Caches the object's layer and keeps event handlers by name in two tables, both created on first
 * use.
 */
#include "core/VexaBehaviour.h"

namespace vexa {

int VexaBehaviour::cachedLayer() {
  // Read from the object once; later calls return the stored value even if the object's layer has
  // changed.
  if (!m_didCachedLayer) {
    m_didCachedLayer = true;
    m_cachedLayer = cachedSceneObject()->layer();
  }
  return m_cachedLayer;
}

void VexaBehaviour::EnsureEvents() {
  if (!EventPool) EventPool.emplace();
  if (!PermanentEvents) PermanentEvents.emplace();
}

void VexaBehaviour::SubscribeEvent(const std::string& name, VexaEvent current, bool isPermanent) {
  EnsureEvents();
  EventTable& table = isPermanent ? *PermanentEvents : *EventPool;
  std::vector<VexaEvent>* list = table.Find(name);
  if (!list) list = &table.Set(name, std::vector<VexaEvent>{});
  list->push_back(std::move(current));
}

void VexaBehaviour::InvokeIfExists(const std::string& name) {
  EnsureEvents();
  // Handlers in EventPool run before the permanent ones, each list in subscription order; a name
  // found in neither table does nothing.
  for (EventTable* table : {&*EventPool, &*PermanentEvents}) {
    if (const std::vector<VexaEvent>* list = table->Find(name)) {
      for (const VexaEvent& e : *list) VexaEventHandler::Invoke(e);
    }
  }
}

}  // namespace vexa
