#pragma once
// eng::LayoutGroup: the base of the layout groups, which size and place their children (the
// active children not left out of layout, in sibling order) inside the group's rectangle
// less its padding. A group is itself a layout element reporting the totals its last
// calculation found. Children coming, going, turning active or inactive, or the group's own
// rectangle changing mark its layout for the next phase-10 rebuild.
#include <cstdint>
#include <vector>

#include "engine/math/RectOffset.h"
#include "engine/ui/DrivenRectTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  using RequiredComponents = Requires<RectTransform>;

  [[nodiscard]] const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  [[nodiscard]] TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  // Collects the children the layout places.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override {}
  [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
  [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
  [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
  [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
  [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
  [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }
  [[nodiscard]] int layoutPriority() const override { return 0; }

  [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  [[nodiscard]] const DrivenRectTracker& tracker() const { return tracker_; }

  // Marks the layout for the next rebuild (nothing while inactive).
  void SetDirty();
  // Called by the UI service at phase 10: marks the layout when the children changed.
  void CheckChildren();

  ENG_STORED(LayoutGroup, padding_, childAlignment_)

 protected:
  LayoutGroup() = default;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnRectTransformDimensionsChange() override;
  void OnParentChanged() override { SetDirty(); }

  // Where content of `requiredSpaceWithoutPadding` starts along `axis` (from the left, or
  // down from the top) to sit as childAlignment says.
  [[nodiscard]] float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  [[nodiscard]] float GetAlignmentOnAxis(int axis) const { return AnchorFraction(childAlignment_, axis); }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Places `child` at `pos` from the group's left (or top) edge with `size` along `axis`;
  // the child's anchors along the axis move to that edge.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor = 1.f);
  // The same, keeping the child's size.
  void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.f);
  [[nodiscard]] float PaddingAlong(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  }
  [[nodiscard]] float PaddingStart(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  }
  // The group's rectangle size along `axis`.
  [[nodiscard]] float SizeAlong(int axis) const;

  DrivenRectTracker tracker_;
  std::vector<RectTransform*> rectChildren_;

 private:
  [[nodiscard]] uint64_t ChildrenSignature() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  float totalMin_[2] = {0.f, 0.f};
  float totalPreferred_[2] = {0.f, 0.f};
  float totalFlexible_[2] = {0.f, 0.f};
  uint64_t childrenSignature_ = 0;
};

}  // namespace eng
