#pragma once
// The HUD's buttons may be hidden when the weapon steps look for them, and the engine's tag
// look-up sees active objects only: these walk every loaded object.
#include <string_view>

#include "engine/scene/World.h"

namespace game {

// T on the first loaded object tagged `tag`, active or not; absent when there is none (or the
// object has no T).
template <class T>
[[nodiscard]] eng::Ref<T> FindTaggedAmongAll(std::string_view tag) {
  eng::World* world = eng::World::Current();
  if (!world) return {};
  for (eng::SceneObject* o : world->Objects(true))
    if (o->CompareTag(tag)) return o->GetComponent<T>();
  return {};
}

}  // namespace game
