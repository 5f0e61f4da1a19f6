#pragma once
// The common part of the horizontal and the vertical layout group: children in a row (or
// column) with `spacing` between them. Along the row a controlled child gets a size between
// its minimum and preferred size when space is short, plus a share of the surplus by its
// flexible size; across it, the inner size within its minimum and (unless flexible) preferred
// size. A child whose size is not controlled keeps its size and is aligned in its cell.
// childForceExpand makes every child flexible (at least 1); childScale counts the child's
// local scale in its size.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;
  ENG_STORED_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childForceExpandWidth,
                     childForceExpandHeight, childControlWidth, childControlHeight, childScaleWidth,
                     childScaleHeight, reverseArrangement)

 protected:
  HorizontalOrVerticalLayoutGroup() = default;

  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace eng
