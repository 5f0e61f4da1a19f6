/*
 * Tints the target graphic and every graphic below it together when the button's state changes.
 * DoStateTransition picks the colour and ColorTween fades the list that Graphics() caches.
 */
#include "uitools/MultiImageButton.h"

#include "engine/core/Exceptions.h"

namespace vexa {

const std::vector<eng::Ref<eng::Graphic>>& MultiImageButton::Graphics() {
  // The list is built once, so graphics added below the target later are not tinted.
  if (!m_graphics) {
    eng::Graphic* target = targetGraphic();
    if (!target) throw eng::NullReference();
    m_graphics = target->GetComponentsInChildren<eng::Graphic>(true);
  }
  return *m_graphics;
}

void MultiImageButton::DoStateTransition(SelectionState state, bool instant) {
  if (!sceneObject()->activeInHierarchy()) return;
  const eng::ColorBlock& block = colors();
  eng::Color tint{0.f, 0.f, 0.f, 1.f};  // any state beyond the known ones
  switch (state) {
    case SelectionState::Normal:
      tint = block.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = block.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = block.pressedColor;
      break;
    case SelectionState::Selected:
      tint = block.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = block.disabledColor;
      break;
  }
  // Only colour tinting is implemented; another transition raises, but not while the object is
  // inactive.
  if (transition() != Transition::ColorTint) throw eng::NotSupported();
  ColorTween(tint * block.colorMultiplier, instant);
}

void MultiImageButton::ColorTween(eng::Color targetColor, bool instant) {
  // Checked first because Graphics() raises without a target.
  if (!targetGraphic()) return;
  const float duration = instant ? 0.f : colors().fadeDuration;
  for (const eng::Ref<eng::Graphic>& graphic : Graphics())
    if (graphic) graphic->CrossFadeColor(targetColor, duration, true, true);
}

}  // namespace vexa
