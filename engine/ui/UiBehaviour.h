#pragma once
// eng::UiBehaviour: the base of the engine's user-interface components. It adds the object's
// rectangle transform (null while the object has a plain transform) to a Behaviour.
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UiBehaviour : public Behaviour {
 public:
  [[nodiscard]] RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // Active in the hierarchy and enabled (the UI's "is active").
  [[nodiscard]] bool IsActive() const { return isActiveAndEnabled(); }

 protected:
  UiBehaviour() = default;
};

}  // namespace eng
