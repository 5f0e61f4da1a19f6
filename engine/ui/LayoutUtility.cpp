#include "engine/ui/LayoutUtility.h"

#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng::LayoutUtility {

namespace {

bool Counts(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <class Get>
float Decide(const RectTransform& rect, Get&& get) {
  float value = 0.f;
  int priority = -2147483647 - 1;
  bool found = false;
  rect.sceneObject()->ForEachComponent([&](Component* c) {
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e || !Counts(c)) return;
    const float v = get(*e);
    if (v < 0.f) return;
    const int p = e->layoutPriority();
    if (!found || p > priority) {
      value = v;
      priority = p;
      found = true;
    } else if (p == priority && v > value) {
      value = v;
    }
  });
  return value;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Decide(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Decide(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  const float min = GetMinSize(rect, axis);
  const float preferred = axis == 0
                              ? Decide(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                              : Decide(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
  return preferred > min ? preferred : min;
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Decide(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Decide(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool IgnoresLayout(const RectTransform& rect) {
  bool ignore = false;
  rect.sceneObject()->ForEachComponent([&](Component* c) {
    auto* i = dynamic_cast<ILayoutIgnorer*>(c);
    if (i && Counts(c) && i->ignoreLayout()) ignore = true;
  });
  return ignore;
}

}  // namespace eng::LayoutUtility
