#pragma once
// eng::RectTransform: the transform kind of user-interface objects, a rectangle placed in its
// parent's rectangle. An object gets it when made (World::CreateObject with
// TransformKind::Of<RectTransform>(), ObjectBuilder::Rect(), TestWorld::Spawn) or by
// AddComponent<RectTransform>(), which turns the plain transform into this kind in place
// (parent, sibling index, children and local pose kept; handles to the old transform then
// lead to this one). Copies keep the kind.
//
// Geometry, in the parent's local units (a parent that is not a RectTransform counts as a
// rectangle of size zero at its origin):
//   anchor rectangle  = parent rect from anchorMin to anchorMax (fractions of the parent rect)
//   size              = anchor rectangle size + sizeDelta
//   rect              = (-pivot * size, size), in the object's own local units
//   anchoredPosition  = position of the pivot relative to the anchor reference point, the point
//                       of the anchor rectangle at the fractions `pivot`
// The anchored position is kept when the anchors, the pivot or the parent's rectangle change
// (the local position follows); a change of the rectangle moves and resizes the children
// accordingly and runs OnRectTransformDimensionsChange on each object whose rectangle changed.
// Setters refuse NaN or infinite values with eng::ArgumentError.
#include <array>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"

namespace eng {

class Camera;

class RectTransform final : public Transform {
 public:
  enum class Axis : int { Horizontal = 0, Vertical = 1 };
  enum class Edge : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  [[nodiscard]] static TransformKind Kind() { return TransformKind::Of<RectTransform>(); }

  [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
  [[nodiscard]] Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);

  // The lower-left and upper-right corners relative to the anchors.
  [[nodiscard]] Vector2 offsetMin() const;
  [[nodiscard]] Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  [[nodiscard]] Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right; in local or in world space.
  [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

  // Anchors both ends on one edge of the parent and places the rectangle `inset` from that
  // edge with `size` along the axis the edge crosses.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // The rectangle's size along `axis` becomes `size`; the anchors stay.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // A screen point (pixels from the bottom-left) on the rectangle's plane, through `camera`
  // (its ray through the point) or, without one, straight along the world z axis (the
  // mapping of a screen-space overlay canvas, whose units are pixels). False when the line
  // runs parallel to the plane, or the plane lies behind the camera.
  bool ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* camera, Vector3& worldPoint) const;
  // The same point in the rectangle's own local coordinates (those of rect()).
  bool ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& localPoint) const;
  // The point falls inside rect() (min edges in, max edges out).
  [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;
  // A world point as a screen point, through `camera` or, without one, its x and y.
  [[nodiscard]] static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

  void CopyStoredFrom(const Component& source) override;

 private:
  [[nodiscard]] Rect ParentRect() const;
  [[nodiscard]] Rect RectFor(const Rect& parentRect) const;
  [[nodiscard]] Vector2 AnchorReferenceFor(const Rect& parentRect) const;
  // Applies `change` to the rectangle's values keeping the anchored position, then moves the
  // children with the new rectangle.
  template <class F>
  void Change(F&& change);
  void OwnRectChanged(const Rect& before, const Rect& after);
  void ParentRectChanged(const Rect& before, const Rect& after);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace eng
