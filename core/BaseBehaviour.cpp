/*
 * Fills each cache on its first call and returns the stored reference afterwards.
 */
#include "core/BaseBehaviour.h"

namespace vexa {

const eng::Ref<eng::Transform>& BaseBehaviour::cachedTransform() {
  // A separate flag marks the cache as filled, so even an empty result is kept and not fetched
  // again.
  if (!m_isTransformCached) {
    m_isTransformCached = true;
    m_cachedTransform = eng::Ref<eng::Transform>(transform());
  }
  return m_cachedTransform;
}

const eng::Ref<eng::SceneObject>& BaseBehaviour::cachedSceneObject() {
  if (!m_isSceneObjectCached) {
    m_isSceneObjectCached = true;
    m_cachedSceneObject = eng::Ref<eng::SceneObject>(sceneObject());
  }
  return m_cachedSceneObject;
}

}  // namespace vexa
