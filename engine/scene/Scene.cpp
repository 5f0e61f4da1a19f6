/*
 * Answers a scene handle's questions by looking its number up in the world on each call, so a
 * default or outdated handle reads as false, zero or empty.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"

namespace eng {

bool Scene::IsValid() const { return world_ && world_->FindScene(handle_) != nullptr; }

bool Scene::isLoaded() const {
  const detail::SceneData* d = world_ ? world_->FindScene(handle_) : nullptr;
  return d && d->loaded && !d->unloading && !world_->scenesEnding();
}

bool Scene::isUnloading() const {
  const detail::SceneData* d = world_ ? world_->FindScene(handle_) : nullptr;
  return d && (d->unloading || world_->scenesEnding());
}

int Scene::rootCount() const {
  const detail::SceneData* d = world_ ? world_->FindScene(handle_) : nullptr;
  return d ? static_cast<int>(d->roots.size()) : 0;
}

std::vector<Ref<SceneObject>> Scene::GetRootObjects() const {
  std::vector<Ref<SceneObject>> out;
  const detail::SceneData* d = world_ ? world_->FindScene(handle_) : nullptr;
  if (!d) return out;
  for (SceneObject* o : d->roots) {
    // Destroyed roots can still be listed, so this result may be shorter than rootCount(), which
    // counts them too.
    if (o->IsAlive()) out.emplace_back(o);
  }
  return out;
}

}  // namespace eng
