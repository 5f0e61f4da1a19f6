#pragma once
// The base of the game's components: cached transform and scene object, and the VexaAwake hook
// that the creation step calls.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace vexa {

class BaseBehaviour : public eng::Behaviour {
 public:
  // Fetched on first read and kept.
  const eng::Ref<eng::Transform>& cachedTransform();
  const eng::Ref<eng::SceneObject>& cachedSceneObject();

  // The creation step; subclasses hook in through VexaAwake instead.
  void OnCreated() final { VexaAwake(); }

 protected:
  virtual void VexaAwake() {}

  bool m_isTransformCached = false;
  eng::Ref<eng::Transform> m_cachedTransform;
  bool m_isSceneObjectCached = false;
  eng::Ref<eng::SceneObject> m_cachedSceneObject;
};

}  // namespace vexa
