/*
 * Derives a rectangle from its parent's rectangle and keeps the local position in step with it.
 * The anchored position is not stored but computed from the local position, so each change of
 * anchors, pivot or size goes through Change, which writes the local position back. Change then
 * passes the old and new rectangle down through OwnRectChanged and ParentRectChanged, which call
 * each other along the subtree. The last part maps between screen points and the rectangle's
 * plane.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiSteps.h"

namespace eng {

namespace {

// The setters call this before they touch a field, so a refused value leaves the rectangle as it
// was.
void RequireFinite(Vector2 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y))
    throw ArgumentError(std::string("A rectangle's ") + what + " must be a finite number.", "value");
}

void RequireFinite(float v, const char* what) {
  if (!std::isfinite(v))
    throw ArgumentError(std::string("A rectangle's ") + what + " must be a finite number.", "value");
}

}  // namespace

ObjectBuilder& ObjectBuilder::Rect() {
  object_->AddComponent<RectTransform>();
  return *this;
}

// ---------------------------------------------------------------- geometry

Rect RectTransform::ParentRect() const {
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return Rect::zero;
}

// With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 200 * 0.5 +
// 20 = 120; a pivot of 0.5 puts x at -60. The parent rectangle is an argument so that callers can
// ask for the state before and after a change.
Rect RectTransform::RectFor(const Rect& parentRect) const {
  const Vector2 size{parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReferenceFor(const Rect& parentRect) const {
  const float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  const float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {parentRect.x + parentRect.width * fx, parentRect.y + parentRect.height * fy};
}

Rect RectTransform::rect() const { return RectFor(ParentRect()); }

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 p = localPosition();
  return Vector2(p.x, p.y) - AnchorReferenceFor(ParentRect());
}

// At anchored position 10 with sizeDelta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f),
          Vector3(r.xMax(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  const Matrix4x4 m = localToWorldMatrix();
  for (auto& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

// ---------------------------------------------------------------- changes

template <class F>
void RectTransform::Change(F&& change) {
  const Rect parentRect = ParentRect();
  // The kept position and the old rectangle are computed from the current fields, so both must be
  // read before change() runs.
  const Vector2 kept = anchoredPosition();
  const Rect before = RectFor(parentRect);
  change();
  // The new anchors or pivot may have moved the reference point; adding the kept position to it
  // restores the anchored position. The z coordinate is left alone.
  const Vector2 ref = AnchorReferenceFor(parentRect);
  const Vector3 p = localPosition();
  SetLocalPosition({ref.x + kept.x, ref.y + kept.y, p.z});
  OwnRectChanged(before, RectFor(parentRect));
}

void RectTransform::OwnRectChanged(const Rect& before, const Rect& after) {
  // An unchanged rectangle ends the walk: nothing below it depends on anything else that changed.
  if (before == after) return;
  // By index: a step may re-parent a child.
  for (size_t i = 0; i < children().size(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(children()[i])) child->ParentRectChanged(before, after);
  }
  // Sent after the children have been adjusted, so receivers find the subtree below in its new
  // place.
  if (SceneObject* o = sceneObject()) SendUiStep(*o, Step::RectTransformDimensionsChange, false);
}

void RectTransform::ParentRectChanged(const Rect& before, const Rect& after) {
  // Shifting by the movement of the reference point keeps the anchored position. If a parent
  // centred on its pivot grows from 200 to 300 wide, a child anchored at its right edge has its
  // reference go from 100 to 150 and moves by 50.
  const Vector2 move = AnchorReferenceFor(after) - AnchorReferenceFor(before);
  const Vector3 p = localPosition();
  SetLocalPosition({p.x + move.x, p.y + move.y, p.z});
  // Both rectangles come from the arguments, since the parent already holds its new values and
  // rect() could no longer give the old one.
  OwnRectChanged(RectFor(before), RectFor(after));
}

void RectTransform::SetAnchorMin(Vector2 value) {
  RequireFinite(value, "anchor");
  Change([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  RequireFinite(value, "anchor");
  Change([&] { anchorMax_ = value; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  RequireFinite(min, "anchor");
  RequireFinite(max, "anchor");
  // Both anchors change in one step, so children never see a rectangle with only one of them moved
  // and the subtree is walked once.
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

// The anchored position stays, so with both anchors on one point the rectangle itself shifts: at
// width 100, going from pivot 0.5 to 0 changes its x range about that point from -50..50 to
// 0..100.
void RectTransform::SetPivot(Vector2 value) {
  RequireFinite(value, "pivot");
  Change([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  RequireFinite(value, "size");
  Change([&] { sizeDelta_ = value; });
}

// Bypasses Change because rect() does not depend on the position; the children keep their local
// positions.
void RectTransform::SetAnchoredPosition(Vector2 value) {
  RequireFinite(value, "position");
  const Vector2 ref = AnchorReferenceFor(ParentRect());
  const Vector3 p = localPosition();
  SetLocalPosition({ref.x + value.x, ref.y + value.y, p.z});
}

// Moves the lower-left corner while the upper-right one stays. With size 100, pivot 0.5 and
// position 0, a new offsetMin of -70 gives an offset of -20, sizeDelta 120 and position -10, so
// offsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  RequireFinite(value, "offset");
  const Vector2 offset = value - offsetMin();
  const Vector2 ap = anchoredPosition();
  SetSizeDelta(sizeDelta_ - offset);
  SetAnchoredPosition(ap + Vector2::Scale(offset, Vector2::one - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 value) {
  RequireFinite(value, "offset");
  const Vector2 offset = value - offsetMax();
  const Vector2 ap = anchoredPosition();
  SetSizeDelta(sizeDelta_ + offset);
  // Mirrors SetOffsetMin: the position takes the pivot's share of the growth, which holds the
  // lower-left corner in place.
  SetAnchoredPosition(ap + Vector2::Scale(offset, pivot_));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  RequireFinite(inset, "inset");
  RequireFinite(size, "size");
  const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.f : 0.f;
  Vector2 min = anchorMin_;
  Vector2 max = anchorMax_;
  // With both anchors on the edge the anchor rectangle has no extent along this axis, so sizeDelta
  // below is the size itself. The other axis keeps its values.
  min[axis] = anchor;
  max[axis] = anchor;
  SetAnchors(min, max);
  Vector2 delta = sizeDelta_;
  delta[axis] = size;
  SetSizeDelta(delta);
  Vector2 ap = anchoredPosition();
  // The position is that of the pivot, not of the edge. For the right edge, inset 10, size 50 and
  // pivot 0.5 give -35, so the rectangle ends at -10; for the left edge they give 35, and it
  // starts at 10.
  ap[axis] = fromEnd ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
  SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RequireFinite(size, "size");
  const int i = static_cast<int>(axis);
  const Rect parentRect = ParentRect();
  const float parentSize = i == 0 ? parentRect.width : parentRect.height;
  Vector2 delta = sizeDelta_;
  // Solves the size formula of RectFor for sizeDelta: size 150 in a parent 200 wide with anchors 0
  // and 1 needs -50.
  delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::CopyStoredFrom(const Component& source) {
  Transform::CopyStoredFrom(source);
  // The fields are assigned directly, without Change, so this sends no dimension step and moves no
  // children. A source of another transform kind leaves them as they are.
  if (const auto* r = dynamic_cast<const RectTransform*>(&source)) {
    anchorMin_ = r->anchorMin_;
    anchorMax_ = r->anchorMax_;
    sizeDelta_ = r->sizeDelta_;
    pivot_ = r->pivot_;
  }
}

// ---------------------------------------------------------------- screen mapping

bool RectTransform::ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* camera,
                                            Vector3& worldPoint) const {
  worldPoint = Vector3::zero;
  Vector3 origin{screenPoint.x, screenPoint.y, 0.f};
  Vector3 direction = Vector3::forward;
  if (camera) {
    const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.f});
    origin = ray.origin;
    direction = ray.direction;
  }
  const Vector3 normal = rotation() * Vector3::back;
  const float along = Vector3::Dot(direction, normal);
  if (std::abs(along) < 1e-6f) return false;
  // Distance along the line to the plane, in units of direction. Without a camera, point (3, 4)
  // and an unrotated rectangle at z 5 give t = 5 and the world point (3, 4, 5). The sign of the
  // normal cancels out.
  const float t = Vector3::Dot(position() - origin, normal) / along;
  if (!std::isfinite(t)) return false;
  // Without a camera the line runs both ways; with one, only in front of it.
  if (camera && t < 0.f) return false;
  worldPoint = origin + direction * t;
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera,
                                            Vector2& localPoint) const {
  localPoint = Vector2::zero;
  Vector3 world;
  if (!ScreenPointToWorldPoint(screenPoint, camera, world)) return false;
  const Vector3 local = InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
  return rect().Contains(local);
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  const Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

}  // namespace eng
