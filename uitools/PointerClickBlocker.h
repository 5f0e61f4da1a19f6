#pragma once
// PointerClickBlocker: takes taps on its object so that no click handler above it gets them.
// Pointer-down and click go to the nearest handler up the hierarchy, so a blocker stops the
// click of any control it lies under. Enter and exit follow the hover chain instead and reach
// every object of it, so the blocker does not stop those.
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace vexa {

class PointerClickBlocker : public eng::Behaviour,
                            public eng::IPointerClickHandler,
                            public eng::IPointerEnterHandler {
 public:
  void OnPointerClick(eng::PointerEventData&) override {}
  void OnPointerEnter(eng::PointerEventData&) override {}
};

}  // namespace vexa
