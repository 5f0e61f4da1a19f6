/*
 * Turns the definitions of the 2D colliders into convex pieces for Box2D and answers queries from
 * the fixtures the collider holds. Setters store a value and call DefinitionChanged, which has the
 * PhysicsScene2D rebuild the collider while it is in the scene. MakePieces is the way from
 * definition to pieces: it checks the offset, lets the concrete class build around the origin,
 * then shifts the result. A definition that can't be used leaves the list empty and normally a
 * reason in `problem`. bounds and OverlapPoint look at the fixtures, not at the definition.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Shapes2D.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Counts 2D colliders only; a collider takes its number once, at construction, so a later one has
// a higher order.
uint64_t nextColliderOrder = 1;

using Piece = detail::ShapePiece2D;

Piece Circle(Vector2 centre, float radius) {
  Piece p;
  p.kind = Piece::Kind::Circle;
  p.points[0] = centre;
  p.count = 1;
  p.radius = radius;
  return p;
}

// Corners run counter-clockwise from the lower left; hx and hy are half extents.
Piece RectPiece(float hx, float hy, Vector2 centre = {}) {
  Piece p;
  p.kind = Piece::Kind::Polygon;
  p.points[0] = {centre.x - hx, centre.y - hy};
  p.points[1] = {centre.x + hx, centre.y - hy};
  p.points[2] = {centre.x + hx, centre.y + hy};
  p.points[3] = {centre.x - hx, centre.y + hy};
  p.count = 4;
  return p;
}

// The comparisons are false for NaN, and both axes must pass.
bool PositiveSize(Vector2 s) { return detail::InRange(s) && s.x > 0.f && s.y > 0.f; }

}  // namespace

Collider2D::Collider2D() : creationOrder_(nextColliderOrder++) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnActivated() { world().Service<PhysicsScene2D>().AddCollider(*this); }

void Collider2D::OnDeactivated() {
  if (scene_) scene_->RemoveCollider(*this);
}

void Collider2D::DefinitionChanged() {
  // Outside a scene the new value just stays in the definition, to be read when pieces are next
  // made.
  if (scene_ && inScene_) scene_->RebuildCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  OffsetField() = offset;
  DefinitionChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  // Beyond saving work, this keeps the trigger count right: the step of one below is only correct
  // for a real change.
  if (TriggerField() == trigger) return;
  if (scene_ && inScene_) {
    // Contacts already reported keep their kind until they end, so they are broken here to begin
    // again with the new one.
    scene_->BreakPairs(*this);
    scene_->triggerCount_ += trigger ? 1 : -1;
  }
  TriggerField() = trigger;
  DefinitionChanged();
}

void Collider2D::SetSharedMaterial(const Ref<PhysicsMaterial2D>& material) {
  MaterialField() = material;
  DefinitionChanged();
}

float Collider2D::friction() const {
  const Ref<PhysicsMaterial2D>& m = MaterialField();
  if (!m) return PhysicsMaterial2D::kDefaultFriction;
  // A negative or non-finite friction falls back to the default rather than to 0, and large values
  // are capped at 1000.
  return detail::Finite(m->friction) && m->friction >= 0.f ? std::min(m->friction, 1000.f)
                                                           : PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::bounciness() const {
  const Ref<PhysicsMaterial2D>& m = MaterialField();
  if (!m || !detail::Finite(m->bounciness)) return PhysicsMaterial2D::kDefaultBounciness;
  // Unlike friction, a finite value out of range goes to the nearest limit: -0.2 becomes 0 and 1.5
  // becomes 1.
  return std::clamp(m->bounciness, 0.f, 1.f);
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const { return Ref<Rigidbody2D>(body_); }

Bounds Collider2D::bounds() const {
  const Vector3 origin = transform()->position();
  if (fixtures_.empty()) return Bounds(origin, Vector3::zero);
  b2AABB all;
  all.lowerBound.SetZero();
  all.upperBound.SetZero();
  // The first box replaces `all` instead of being combined with it; otherwise the bounds would
  // always take in the world origin.
  bool first = true;
  for (const b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, xf, i);
      // A circle's m_radius is its real radius, so its box must not be shrunk.
      if (f->GetType() != b2Shape::e_circle) {
        // The simulation's skin around polygons and edges is not part of the shape.
        const b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius);
        box.lowerBound += skin;
        box.upperBound -= skin;
      }
      if (first) {
        all = box;
        first = false;
      } else {
        all.Combine(box);
      }
    }
  }
  Bounds b;
  // Both corners get the object's z, so the bounds are flat.
  b.SetMinMax({all.lowerBound.x, all.lowerBound.y, origin.z}, {all.upperBound.x, all.upperBound.y, origin.z});
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (!detail::Finite(point)) return false;
  for (const b2Fixture* f : fixtures_) {
    // Box2D's edge shapes contain no points, so an edge fixture can't match here.
    if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
  }
  return false;
}

void Collider2D::MakePieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                            std::string& problem) const {
  // Both outputs are cleared first, so a caller can reuse its buffers and an early return leaves
  // no old pieces.
  out.clear();
  problem.clear();
  const Vector2 offset = OffsetField();
  if (!detail::InRange(offset)) {
    problem = "The collider's offset is not finite; it has no shape.";
    return;
  }
  BuildPieces(scale, out, problem);
  // The signed scale is used, so mirroring the object mirrors the offset: offset (1, 0) at scale
  // (-2, 1) shifts by (-2, 0).
  const Vector2 shift{offset.x * scale.x, offset.y * scale.y};
  for (Piece& p : out) {
    for (int i = 0; i < p.count; ++i) p.points[static_cast<size_t>(i)] += shift;
  }
}

// ---------------------------------------------------------------- box

void BoxCollider2D::SetSize(Vector2 size) {
  def.size = size;
  DefinitionChanged();
}

void BoxCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out, std::string& problem) const {
  if (!PositiveSize(def.size)) {
    problem = "A BoxCollider2D needs a positive, finite size; it has no shape.";
    return;
  }
  Piece p = RectPiece(def.size.x * 0.5f, def.size.y * 0.5f);
  // Scales corner by corner: size (2, 1) at scale (3, 2) moves the corner (1, 0.5) to (3, 1).
  for (int i = 0; i < 4; ++i)
    p.points[static_cast<size_t>(i)] = Vector2::Scale(p.points[static_cast<size_t>(i)], scale);
  out.push_back(p);
}

// ---------------------------------------------------------------- circle

void CircleCollider2D::SetRadius(float radius) {
  def.radius = radius;
  DefinitionChanged();
}

void CircleCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out, std::string& problem) const {
  if (!detail::InRange(def.radius) || !(def.radius > 0.f)) {
    problem = "A CircleCollider2D needs a positive, finite radius; it has no shape.";
    return;
  }
  // A circle can't become an ellipse, so the larger scale counts for both axes: radius 0.5 at
  // scale (1, -4) gives 2. The centre stays at the origin because MakePieces adds the offset.
  out.push_back(Circle({}, def.radius * std::max(std::fabs(scale.x), std::fabs(scale.y))));
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider2D::SetSize(Vector2 size) {
  def.size = size;
  DefinitionChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  def.direction = direction;
  DefinitionChanged();
}

void CapsuleCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out, std::string& problem) const {
  if (!PositiveSize(def.size)) {
    problem = "A CapsuleCollider2D needs a positive, finite size; it has no shape.";
    return;
  }
  const float w = def.size.x * std::fabs(scale.x);
  const float h = def.size.y * std::fabs(scale.y);
  const bool vertical = def.direction == CapsuleDirection2D::Vertical;
  const float across = vertical ? w : h;
  const float along = vertical ? h : w;
  const float r = across * 0.5f;
  // Distance from the middle to a cap's centre. A vertical capsule of size (1, 3) at scale 1 has r
  // = 0.5 and half = 1, so its caps sit at (0, 1) and (0, -1).
  const float half = along * 0.5f - r;
  // Too short for a straight part, the capsule becomes one circle as wide as `across`: a vertical
  // size of (2, 1) gives half = -0.5 and a circle of radius 1.
  if (!(half > detail::kWeldDistance)) {
    out.push_back(Circle({}, r));
    return;
  }
  const Vector2 end = vertical ? Vector2{0.f, half} : Vector2{half, 0.f};
  out.push_back(Circle(end, r));
  out.push_back(Circle({-end.x, -end.y}, r));
  // The rectangle fills the space between the cap centres; together the three overlapping pieces
  // form the capsule's outline.
  out.push_back(vertical ? RectPiece(r, half) : RectPiece(half, r));
}

// ---------------------------------------------------------------- polygon

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  def.points = std::move(points);
  DefinitionChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
  // There is a single path, so 0 is the only valid index.
  if (index != 0) throw ArgumentOutOfRange("index");
  return def.points;
}

void PolygonCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out, std::string& problem) const {
  std::vector<Vector2> path;
  path.reserve(def.points.size());
  // Scaling comes before splitting, so the pieces are found at the size they will have in the
  // simulation.
  for (Vector2 v : def.points) path.push_back(Vector2::Scale(v, scale));
  std::vector<std::vector<Vector2>> pieces;
  if (!detail::ConvexPieces(path, pieces)) {
    // A tiny scale is not a fault of the definition: only an unscaled failure is reported.
    std::vector<std::vector<Vector2>> unscaled;
    if (!detail::ConvexPieces(def.points, unscaled))
      problem =
          "A PolygonCollider2D needs a simple path of at least three distinct, finite points; it has no "
          "shape.";
    return;
  }
  for (const auto& piece : pieces) {
    Piece p;
    p.kind = Piece::Kind::Polygon;
    p.count = static_cast<int>(piece.size());
    // Relies on ConvexPieces giving no more than eight corners per piece, which is all that
    // `points` can hold.
    for (size_t i = 0; i < piece.size(); ++i) p.points[i] = piece[i];
    out.push_back(p);
  }
}

// ---------------------------------------------------------------- edge

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  def.points = std::move(points);
  DefinitionChanged();
}

void EdgeCollider2D::BuildPieces(Vector2 scale, std::vector<Piece>& out, std::string& problem) const {
  if (def.points.size() < 2 ||
      !std::all_of(def.points.begin(), def.points.end(), [](Vector2 v) { return detail::Finite(v); })) {
    problem = "An EdgeCollider2D needs at least two finite points; it has no shape.";
    return;
  }
  // The path stays open: four points give three edges, with none from the last point back to the
  // first. Neighbouring edges share an end point.
  for (size_t i = 0; i + 1 < def.points.size(); ++i) {
    Piece p;
    p.kind = Piece::Kind::Edge;
    p.points[0] = Vector2::Scale(def.points[i], scale);
    p.points[1] = Vector2::Scale(def.points[i + 1], scale);
    p.count = 2;
    out.push_back(p);
  }
}

}  // namespace eng
