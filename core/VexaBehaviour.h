#pragma once
// A BaseBehaviour with cached look-ups of further engine parts (each fetched once, absent results
// cached too) and two tables of named event lists.
#include <optional>
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"
#include "core/VexaEvent.h"
#include "engine/containers/Dictionary.h"

namespace eng {
class Animation;
class Rigidbody2D;
class Rigidbody;
class RectTransform;
}  // namespace eng

namespace vexa {

class VexaBehaviour : public BaseBehaviour {
 public:
  using EventTable = eng::Dictionary<std::string, std::vector<VexaEvent>>;

  // Look-ups of components of the same scene object. They are templates only so that the
  // component classes need not be complete where this header is read; call them as
  // cachedRigidbody2D() once the component's header is included.
  template <class A = eng::Animation>
  const eng::Ref<A>& cachedAnimation() {
    return Cached<A>(m_didCacheAnimation, m_cachedAnimation);
  }
  template <class R = eng::Rigidbody2D>
  const eng::Ref<R>& cachedRigidbody2D() {
    return Cached<R>(m_didCacheRigidbody2D, m_cachedRigidbody2D);
  }
  template <class R = eng::Rigidbody>
  const eng::Ref<R>& cachedRigidbody() {
    return Cached<R>(m_didCacheRigidbody, m_cachedRigidbody);
  }
  template <class R = eng::RectTransform>
  const eng::Ref<R>& cachedRectTransform() {
    return Cached<R>(m_didCacheRectTransform, m_cachedRectTransform);
  }
  // The object's layer as first read; later layer changes are not seen.
  int cachedLayer();

  // Named event lists; absent until first needed.
  std::optional<EventTable> EventPool;
  std::optional<EventTable> PermanentEvents;

  void EnsureEvents();
  void SubscribeEvent(const std::string& name, VexaEvent current, bool isPermanent = false);
  // Hands every record under `name` (pool first, then permanent) to VexaEventHandler::Invoke.
  void InvokeIfExists(const std::string& name);

 private:
  template <class C>
  const eng::Ref<C>& Cached(bool& flag, eng::Ref<C>& slot) {
    if (!flag) {
      flag = true;
      slot = GetComponent<C>();
    }
    return slot;
  }

  bool m_didCacheAnimation = false;
  eng::Ref<eng::Animation> m_cachedAnimation;
  bool m_didCacheRigidbody2D = false;
  eng::Ref<eng::Rigidbody2D> m_cachedRigidbody2D;
  bool m_didCacheRigidbody = false;
  eng::Ref<eng::Rigidbody> m_cachedRigidbody;
  bool m_didCacheRectTransform = false;
  eng::Ref<eng::RectTransform> m_cachedRectTransform;
  bool m_didCachedLayer = false;
  int m_cachedLayer = 0;
};

}  // namespace vexa
