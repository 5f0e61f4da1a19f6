/*
 * Reduces the layout elements on one object to a single minimum, preferred and flexible size.
 * GetSizes offers every counted element's values to three independent picks, so the three results
 * can come from different elements. The single-size getters run that same pass and keep one field.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng::LayoutUtility {

namespace {

bool Counts(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

// One element kind's winner: the highest priority with a value; on equal priorities the
// larger value.
struct Pick {
  float value = 0.f;
  int priority = 0;
  // Lets the first value in whatever its priority, even a negative one.
  bool found = false;
  // Offers of 10 at priority 0, -1 at priority 5, 8 at priority 1 and 12 at priority 1 end with
  // 12: the -1 is skipped, and priority 1 beats the 10.
  void Offer(float v, int p) {
    if (v < 0.f) return;
    if (!found || p > priority) {
      value = v;
      priority = p;
      found = true;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
};

}  // namespace

Sizes GetSizes(const RectTransform& rect, int axis) {
  Pick min;
  Pick preferred;
  Pick flexible;
  rect.sceneObject()->ForEachComponent([&](Component* c) {
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e || !Counts(c)) return;
    const int p = e->layoutPriority();
    if (axis == 0) {
      min.Offer(e->minWidth(), p);
      preferred.Offer(e->preferredWidth(), p);
      flexible.Offer(e->flexibleWidth(), p);
    } else {
      min.Offer(e->minHeight(), p);
      preferred.Offer(e->preferredHeight(), p);
      flexible.Offer(e->flexibleHeight(), p);
    }
  });
  // A minimum of 50 from one element and a preferred size of 30 from another give 50 for both.
  return {min.value, preferred.value > min.value ? preferred.value : min.value, flexible.value};
}

float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }

// One active ignorer that says yes is enough; a later one saying no does not undo it.
bool IgnoresLayout(const RectTransform& rect) {
  bool ignore = false;
  rect.sceneObject()->ForEachComponent([&](Component* c) {
    auto* i = dynamic_cast<ILayoutIgnorer*>(c);
    if (i && Counts(c) && i->ignoreLayout()) ignore = true;
  });
  return ignore;
}

}  // namespace eng::LayoutUtility
