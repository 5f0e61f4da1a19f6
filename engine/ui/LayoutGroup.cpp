/*
 * Collects a group's children, totals their sizes and then places them. The horizontal calculation
 * must come first, since it fills the child list that the later steps walk; each axis needs its
 * totals before its children are set. Placement records the driven properties in the tracker,
 * which the next collection clears. Rows and columns share one routine that treats an axis as
 * running along the children or across them, while the radial layout collects and places in one
 * go. Changes only mark the layout, leaving the work to the rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RadialLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// ---------------------------------------------------------------- base

void LayoutGroup::SetPadding(RectOffset padding) {
  if (padding == padding_) return;
  padding_ = padding;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  if (alignment == childAlignment_) return;
  childAlignment_ = alignment;
  SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  const auto& children = transform()->children();
  for (Transform* t : children) {
    auto* child = dynamic_cast<RectTransform*>(t);
    if (!child || !child->sceneObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(*child))
      continue;
    rectChildren_.push_back(child);
  }
  // The old claims go before placement adds new ones, so a child that left the list does not stay
  // recorded as driven.
  tracker_.Clear();
}

void LayoutGroup::SetDirty() {
  if (!HasWorld() || !IsActive()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Multiplying after each step makes the order count, so swapping two siblings changes the result
// as well as adding one or toggling it.
uint64_t LayoutGroup::ChildrenSignature() const {
  // Which children there are and which are active, in order.
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t : transform()->children()) {
    h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    h = (h ^ (t->sceneObject()->activeSelf() ? 1u : 0u)) * 1099511628211ull;
  }
  return h;
}

void LayoutGroup::CheckChildren() {
  const uint64_t s = ChildrenSignature();
  if (s == childrenSignature_) return;
  // Stored even if SetDirty then does nothing, so one change is reported once.
  childrenSignature_ = s;
  SetDirty();
}

void LayoutGroup::OnActivated() {
  // Taken now so that the first CheckChildren does not report the children already present as a
  // change.
  childrenSignature_ = ChildrenSignature();
  UiSystem::Of(world()).WatchLayoutGroup(this);
  SetDirty();
}

void LayoutGroup::OnDeactivated() {
  tracker_.Clear();
  if (auto* ui = UiSystem::Find(world())) ui->UnwatchLayoutGroup(this);
  // Marks directly, because SetDirty does nothing for an inactive group.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnRectTransformDimensionsChange() { SetDirty(); }

float LayoutGroup::SizeAlong(int axis) const {
  const Rect r = rectTransform()->rect();
  return axis == 0 ? r.width : r.height;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + PaddingAlong(axis);
  // At size 200, padding 10 on both sides and content of 100, the surplus is 80; centred alignment
  // (0.5) starts the content at 10 + 40 = 50. Content too large gives a negative surplus, which
  // moves the start before the padding unless the alignment is 0.
  const float surplus = SizeAlong(axis) - required;
  return PaddingStart(axis) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

namespace {
void AnchorToStartEdge(RectTransform& child, int axis) {
  // Horizontal positions run from the left edge, vertical ones down from the top edge.
  Vector2 min = child.anchorMin();
  Vector2 max = child.anchorMax();
  const float edge = axis == 0 ? 0.f : 1.f;
  if (min[axis] == edge && max[axis] == edge) return;
  min[axis] = edge;
  max[axis] = edge;
  child.SetAnchors(min, max);
}

void PlaceAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  Vector2 ap = child.anchoredPosition();
  const float pivot = child.pivot()[axis];
  // The anchored position refers to the pivot, so the part of the size before it is added. For pos
  // 10, size 40, pivot 0.5 and scale 1 this gives x = 30, or y = -30 because y grows upwards while
  // pos runs down.
  ap[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.f - pivot) * scaleFactor;
  child.SetAnchoredPosition(ap);
}
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
  tracker_.Add(this, &child,
               axis == 0 ? DrivenProperties::AnchoredPositionX | DrivenProperties::SizeDeltaX |
                               DrivenProperties::AnchorMinX | DrivenProperties::AnchorMaxX
                         : DrivenProperties::AnchoredPositionY | DrivenProperties::SizeDeltaY |
                               DrivenProperties::AnchorMinY | DrivenProperties::AnchorMaxY);
  // The anchors move first, because the size and position set next are relative to them.
  AnchorToStartEdge(child, axis);
  child.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
  PlaceAlongAxis(child, axis, pos, size, scaleFactor);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
  tracker_.Add(this, &child,
               axis == 0 ? DrivenProperties::AnchoredPositionX | DrivenProperties::AnchorMinX |
                               DrivenProperties::AnchorMaxX
                         : DrivenProperties::AnchoredPositionY | DrivenProperties::AnchorMinY |
                               DrivenProperties::AnchorMaxY);
  AnchorToStartEdge(child, axis);
  // With both anchors on one edge, sizeDelta along the axis is the child's actual size, so it is
  // read after the anchors move.
  PlaceAlongAxis(child, axis, pos, child.sizeDelta()[axis], scaleFactor);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    // An uncontrolled child reports its present size as both minimum and preferred, so it never
    // shrinks; forceExpand can still widen its cell.
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0.f;
  } else {
    const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  if (forceExpand && flexible < 1.f) flexible = 1.f;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padding = PaddingAlong(axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True for a row's vertical axis and a column's horizontal axis, where children lie side by side
  // and the largest one decides.
  const bool across = isVertical != (axis == 1);
  float totalMin = padding;
  float totalPreferred = padding;
  float totalFlexible = 0.f;
  for (RectTransform* child : rectChildren_) {
    float min = 0.f;
    float preferred = 0.f;
    float flexible = 0.f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      const float s = child->localScale()[axis];
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (across) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      // Every child adds one spacing, so the last one is taken off after the loop. Minimums of 50
      // and 30 with padding 20 and spacing 10 give 20 + 60 + 40 - 10 = 110.
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!across && !rectChildren_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = SizeAlong(axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool across = isVertical != (axis == 1);
  const float inner = size - PaddingAlong(axis);
  const size_t n = rectChildren_.size();
  if (across) {
    for (RectTransform* child : rectChildren_) {
      float min = 0.f;
      float preferred = 0.f;
      float flexible = 0.f;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? child->localScale()[axis] : 1.f;
      // With an inner size of 100, a minimum of 20 and a preferred size of 60, a fixed child gets
      // 60 and a flexible one 100. The minimum holds even when the inner size is smaller.
      const float required = Mathf::Clamp(inner, min, flexible > 0.f ? size : preferred);
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        // The child keeps its size, and the alignment shares out what is left of its cell: 40
        // spare units at 0.5 move it by 20.
        const float inCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildPositionAlongAxis(*child, axis, start + inCell, scale);
      }
    }
    return;
  }
  float pos = PaddingStart(axis);
  float flexMultiplier = 0.f;
  // The totals come from CalcAlongAxis and already include padding and spacing, so they compare
  // with the full size.
  const float surplus = size - (axis == 0 ? preferredWidth() : preferredHeight());
  const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
  if (surplus > 0.f) {
    if (totalFlexible == 0.f) {
      // Nothing can grow, so the whole block is aligned instead. The padding is taken off because
      // GetStartOffset adds it again.
      pos = GetStartOffset(axis, (axis == 0 ? preferredWidth() : preferredHeight()) - PaddingAlong(axis));
    } else if (totalFlexible > 0.f) {
      // A surplus of 60 over a total flexibility of 3 gives 20 per unit, so a child with flexible
      // 2 grows by 40.
      flexMultiplier = surplus / totalFlexible;
    }
  }
  const float totalMin = axis == 0 ? minWidth() : minHeight();
  const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
  float shortfall = 0.f;  // 0: every child at its minimum, 1: at its preferred size
  // With totals of 100 and 200 and a size of 150 this is 0.5, so a child between 40 and 80 gets
  // 60. The test avoids dividing by zero when the totals are equal; the children then have no
  // range to share.
  if (totalMin != totalPreferred) shortfall = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (size_t k = 0; k < n; ++k) {
    // Reversing changes only the order of placement; the list itself stays in sibling order.
    RectTransform* child = rectChildren_[reverseArrangement ? n - 1 - k : k];
    float min = 0.f;
    float preferred = 0.f;
    float flexible = 0.f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? child->localScale()[axis] : 1.f;
    const float childSize = min + (preferred - min) * shortfall + flexible * flexMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildPositionAlongAxis(*child, axis, pos + inCell, scale);
    }
    // Advances by the scaled size, matching the totals, which also counted the scale.
    pos += childSize * scale + spacing;
  }
}

// ---------------------------------------------------------------- radial

void RadialLayout::CalculateRadial() {
  // Fills the child list and clears the tracker, so it must come before the tracker entries below.
  LayoutGroup::CalculateLayoutInputHorizontal();
  const Vector2 centre{0.5f, 0.5f};
  for (size_t i = 0; i < rectChildren_.size(); ++i) {
    RectTransform* child = rectChildren_[i];
    tracker_.Add(this, child,
                 DrivenProperties::AnchoredPositionX | DrivenProperties::AnchoredPositionY |
                     DrivenProperties::AnchorMinX | DrivenProperties::AnchorMinY |
                     DrivenProperties::AnchorMaxX | DrivenProperties::AnchorMaxY | DrivenProperties::PivotX |
                     DrivenProperties::PivotY);
    // With a start of 90 and a step of 30, the third child (i = 2) lies at 150 degrees, up and to
    // the left.
    const float a = (StartAngle + static_cast<float>(i) * AngleStep) * Mathf::Deg2Rad;
    child->SetAnchors(centre, centre);
    child->SetPivot(centre);
    const Vector3 p = child->localPosition();
    // Set after the anchors and pivot so that the position on the circle is the last word; z is
    // kept.
    child->SetLocalPosition({Mathf::Cos(a) * radius, Mathf::Sin(a) * radius, p.z});
  }
}

}  // namespace eng
