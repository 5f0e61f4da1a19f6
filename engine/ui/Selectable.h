#pragma once
// eng::Selectable: the base of the UI controls. It can be used while it is interactable and
// every enabled UI group from its object up (to one that ignores its parents) allows
// interaction. Pointer and selection events move it between the states normal, highlighted
// (pointer inside), pressed (pointer down inside), selected and disabled; each change runs
// DoStateTransition, which by default tints the target graphic (colour tint) over the colour
// block's fade duration on real time. A left press on an interactable control with navigation
// selects it in the current event system. Explicit navigation names the neighbours a move
// event selects (other navigation modes move nowhere).
#include "engine/content/HandleType.h"
#include "engine/meta/Describer.h"
#include "engine/meta/TypeOf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class Selectable;

struct ColorBlock {
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1.f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;  // seconds of real time
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
  static void DescribeType(meta::Describer<ColorBlock>& d) {
    d.Name("ColorBlock")
        .ENG_FIELD(normalColor)
        .ENG_FIELD(highlightedColor)
        .ENG_FIELD(pressedColor)
        .ENG_FIELD(selectedColor)
        .ENG_FIELD(disabledColor)
        .ENG_FIELD(colorMultiplier)
        .ENG_FIELD(fadeDuration);
  }
};

struct SpriteState {
  Sprite highlightedSprite;
  Sprite pressedSprite;
  Sprite selectedSprite;
  Sprite disabledSprite;
  static void DescribeType(meta::Describer<SpriteState>& d) {
    d.Name("SpriteState")
        .ENG_FIELD(highlightedSprite)
        .ENG_FIELD(pressedSprite)
        .ENG_FIELD(selectedSprite)
        .ENG_FIELD(disabledSprite);
  }
};

struct Navigation {
  enum class Mode : int { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  bool wrapAround = false;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
  void RemapRefs(const RefRemap& remap) {
    selectOnUp.Remap(remap);
    selectOnDown.Remap(remap);
    selectOnLeft.Remap(remap);
    selectOnRight.Remap(remap);
  }
  // Defined below Selectable, whose handles it describes.
  static void DescribeType(meta::Describer<Navigation>& d);
};

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  [[nodiscard]] bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable, and the enclosing UI groups allow it.
  [[nodiscard]] bool IsInteractable() const { return interactable_ && groupsAllowInteraction_; }

  [[nodiscard]] Transition transition() const { return transition_; }
  void SetTransition(Transition transition);
  [[nodiscard]] const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  [[nodiscard]] const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& state) { spriteState_ = state; }
  [[nodiscard]] const Navigation& navigation() const { return navigation_; }
  void SetNavigation(const Navigation& navigation) { navigation_ = navigation; }
  [[nodiscard]] Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(const Ref<Graphic>& graphic);

  // Explicit navigation's neighbours; none otherwise.
  [[nodiscard]] Selectable* FindSelectableOnLeft() const;
  [[nodiscard]] Selectable* FindSelectableOnRight() const;
  [[nodiscard]] Selectable* FindSelectableOnUp() const;
  [[nodiscard]] Selectable* FindSelectableOnDown() const;

  [[nodiscard]] SelectionState currentSelectionState() const;
  [[nodiscard]] bool isPointerInside() const { return pointerInside_; }
  [[nodiscard]] bool isPointerDown() const { return pointerDown_; }
  [[nodiscard]] bool hasSelection() const { return hasSelection_; }

  // Selection as the event system reports it; Select() marks it selected by hand.
  virtual void Select();
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  // Selects the neighbour in the move's direction when there is an active one.
  void OnMove(AxisEventData& eventData) override;

  ENG_STORED(Selectable, UiBehaviour, navigation_, transition_, colors_, spriteState_, interactable_,
             targetGraphic_)

 protected:
  Selectable() = default;

  // The look of `state`; `instant` skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Re-evaluates the state and runs the transition when it changed (or `instant`).
  void EvaluateAndTransitionToSelectionState(bool instant = false);

  void OnActivated() override;
  void OnDeactivated() override;
  void OnGroupStateChanged() override;

 private:
  void UpdateGroupsAllowInteraction();

  Navigation navigation_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool groupsAllowInteraction_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState lastState_ = SelectionState::Normal;
  bool everTransitioned_ = false;
};

ENG_ENUM(Navigation::Mode, "Navigation+Mode", None, Horizontal, Vertical, Automatic, Explicit)
ENG_ENUM(Selectable::Transition, "Selectable+Transition", None, ColorTint, SpriteSwap, Animation)

inline void Navigation::DescribeType(meta::Describer<Navigation>& d) {
  d.Name("Navigation")
      .ENG_FIELD(mode)
      .ENG_FIELD(wrapAround)
      .ENG_FIELD(selectOnUp)
      .ENG_FIELD(selectOnDown)
      .ENG_FIELD(selectOnLeft)
      .ENG_FIELD(selectOnRight);
}

}  // namespace eng
