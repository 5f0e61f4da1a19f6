#pragma once
// MultiImageButton: a button whose colour tint reaches every graphic below its target graphic
// (inactive ones included), not the target alone. Only the colour-tint transition is
// supported: any other raises eng::NotSupported on each state change while the button's
// object is active.
#include <optional>
#include <vector>

#include "engine/ui/Button.h"

namespace vexa {

class MultiImageButton : public eng::Button {
 public:
  // The graphics under the target graphic, listed on first use (needs a target graphic).
  const std::vector<eng::Ref<eng::Graphic>>& Graphics();
  // Cross-fades every graphic to `targetColor` (alpha included) on real time, over the colour
  // set's fade duration, or at once; nothing without a target graphic.
  void ColorTween(eng::Color targetColor, bool instant);

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  std::optional<std::vector<eng::Ref<eng::Graphic>>> m_graphics;
};

}  // namespace vexa
