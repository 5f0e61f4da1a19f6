#pragma once
// eng::RadialLayout: places the children (active, not left out of layout, in sibling order)
// on a circle of `radius` about the group's pivot: child i at angle StartAngle + i × AngleStep
// degrees (counter-clockwise from the +x axis), centred (pivot and anchors at the middle).
// Moving StartAngle by one AngleStep thus moves every child into its neighbour's place.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class RadialLayout final : public LayoutGroup {
 public:
  float StartAngle = 0.f;
  float AngleStep = 30.f;
  float radius = 100.f;
  ENG_STORED_DERIVED(RadialLayout, LayoutGroup, StartAngle, AngleStep, radius)

  void CalculateRadial();

  void SetLayoutHorizontal() override { CalculateRadial(); }
  void SetLayoutVertical() override {}
};

}  // namespace eng
