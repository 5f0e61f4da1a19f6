#pragma once
// eng::CanvasGroup: values that apply to a UI object and everything below it: an alpha that
// multiplies the graphics' alpha, whether its controls can be used, whether its graphics take
// part in hit tests, and whether the groups above it count. Changing a value, enabling,
// disabling or adding a group runs OnGroupStateChanged on the object and below it (inside
// the call).
#include "engine/ui/UiBehaviour.h"

namespace eng {

class CanvasGroup final : public UiBehaviour {
 public:
  [[nodiscard]] float alpha() const { return alpha_; }
  [[nodiscard]] bool interactable() const { return interactable_; }
  [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
  [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
  // Clamped to 0..1; NaN is refused with an ArgumentError.
  void SetAlpha(float value);
  void SetInteractable(bool value);
  void SetBlocksRaycasts(bool value);
  void SetIgnoreParentGroups(bool value);

  // Only active, enabled groups count.
  // The product of the enabled groups' alphas from `transform` up to the first group that
  // ignores its parents (1 without groups).
  [[nodiscard]] static float EffectiveAlpha(const Transform* transform);
  // Whether the enabled groups from `transform` up (to the first that ignores its parents)
  // all allow interaction / hit tests.
  [[nodiscard]] static bool AllowsInteraction(const Transform* transform);
  [[nodiscard]] static bool AllowsRaycasts(const Transform* transform);

  ENG_STORED(CanvasGroup, alpha_, interactable_, blocksRaycasts_, ignoreParentGroups_)

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void Changed();

  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace eng
