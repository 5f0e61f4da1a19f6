/*
 * Builds the world shapes of the 3D sphere, box and capsule colliders and passes their changes on
 * to the PhysicsScene3D. Setters store a value in the definition and call DefinitionChanged, which
 * notifies the scene only while the collider is in it. BuildShape turns definition and transform
 * into one Shape3D, with ReadPose as the common first step. Queries go through hasShape, which
 * syncs the scene first, so shape_ and the bounds are read only after pending changes had their
 * chance to be built.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsScene3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

uint64_t nextColliderOrder = 1;

bool PositiveSize(float v) { return detail::InRange(v) && v > 0.f; }

// The pose every shape starts from: world centre and rotation, and the lossy scale.
bool ReadPose(const Transform& t, Vector3 localCenter, Vector3& centre, Quaternion& rotation, Vector3& scale,
              std::string& problem) {
  // The outputs are written even when the check below fails, so callers must not use them after a
  // false return.
  centre = t.TransformPoint(localCenter);
  rotation = t.rotation();
  scale = t.lossyScale();
  if (!detail::InRange(centre) || !detail::InRange(scale) || !detail::Finite(rotation.x) ||
      !detail::Finite(rotation.y) || !detail::Finite(rotation.z) || !detail::Finite(rotation.w)) {
    problem = "The collider's pose is not finite; it has no shape.";
    return false;
  }
  return true;
}

float Abs(float v) { return std::fabs(v); }

}  // namespace

Collider::Collider() : creationOrder_(nextColliderOrder++) {}

Collider::~Collider() = default;

void Collider::OnActivated() { world().Service<PhysicsScene3D>().AddCollider(*this); }

void Collider::OnDeactivated() {
  if (scene_) scene_->RemoveCollider(*this);
}

void Collider::DefinitionChanged() {
  if (scene_ && inScene_) scene_->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
  detail::RequireInRange(center, "center");
  CenterField() = center;
  DefinitionChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  if (TriggerField() == trigger) return;
  // A reported contact keeps the kind it had at its begin, so touching pairs must be broken for
  // the new kind to show.
  if (scene_ && inScene_) scene_->BreakPairs(*this);
  TriggerField() = trigger;
  DefinitionChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return Ref<Rigidbody>(body_); }

bool Collider::hasShape() const {
  // Sync comes before the flags are read, since it may change them; bounds() and ClosestPoint()
  // rely on this call too.
  if (scene_ && inScene_) scene_->Sync();
  return inScene_ && shapeValid_;
}

Bounds Collider::bounds() const {
  if (!hasShape()) return Bounds(transform()->position(), Vector3::zero);
  Bounds b;
  b.SetMinMax(boundsMin_, boundsMax_);
  return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  detail::RequireInRange(position, "position");
  if (!hasShape()) return position;
  const detail::Distance3D d = detail::ConvexDistance(detail::PointShape(position), shape_);
  // Leaving here for touching or inside points also keeps coreDistance above zero for the division
  // below.
  if (d.gap <= 0.f) return position;
  const Vector3 toPoint = position - d.pointB;
  // Steps from the core towards the position by the shape's radius. For a sphere of radius 2 at
  // the origin and position (5, 0, 0), pointB is the origin, coreDistance 5, and the result (2, 0,
  // 0).
  return d.pointB + toPoint * (shape_.radius / d.coreDistance);
}

// ---------------------------------------------------------------- shapes

void SphereCollider::SetRadius(float radius) {
  def.radius = radius;
  DefinitionChanged();
}

bool SphereCollider::BuildShape(detail::Shape3D& out, std::string& problem) const {
  Vector3 centre, scale;
  Quaternion rotation;
  if (!ReadPose(*transform(), def.center, centre, rotation, scale, problem)) return false;
  // The largest axis scale wins, so an uneven scale still gives a sphere: radius 0.5 at scale (1,
  // -3, 2) becomes 1.5.
  const float r = def.radius * std::max({Abs(scale.x), Abs(scale.y), Abs(scale.z)});
  if (!PositiveSize(r)) {
    problem = "The sphere collider's radius is not positive; it has no shape.";
    return false;
  }
  out = detail::PointShape(centre, r);
  return true;
}

void BoxCollider::SetSize(Vector3 size) {
  def.size = size;
  DefinitionChanged();
}

bool BoxCollider::BuildShape(detail::Shape3D& out, std::string& problem) const {
  Vector3 centre, scale;
  Quaternion rotation;
  if (!ReadPose(*transform(), def.center, centre, rotation, scale, problem)) return false;
  // Absolute scales keep a mirrored box valid: size 2 at scale -3 gives a half extent of 3.
  const Vector3 half{def.size.x * Abs(scale.x) * 0.5f, def.size.y * Abs(scale.y) * 0.5f,
                     def.size.z * Abs(scale.z) * 0.5f};
  if (!PositiveSize(half.x) || !PositiveSize(half.y) || !PositiveSize(half.z)) {
    problem = "The box collider's size is not positive; it has no shape.";
    return false;
  }
  out = detail::Shape3D{};
  out.kind = detail::Shape3D::Kind::Box;
  out.a = out.b = centre;
  out.axes[0] = rotation * Vector3::right;
  out.axes[1] = rotation * Vector3::up;
  out.axes[2] = rotation * Vector3::forward;
  out.half = half;
  return true;
}

void CapsuleCollider::SetRadius(float radius) {
  def.radius = radius;
  DefinitionChanged();
}

void CapsuleCollider::SetHeight(float height) {
  def.height = height;
  DefinitionChanged();
}

void CapsuleCollider::SetDirection(int32_t direction) {
  if (direction < 0 || direction > 2)
    throw ArgumentError("The capsule's direction must be 0, 1 or 2.", "direction");
  def.direction = direction;
  DefinitionChanged();
}

bool CapsuleCollider::BuildShape(detail::Shape3D& out, std::string& problem) const {
  Vector3 centre, scale;
  Quaternion rotation;
  if (!ReadPose(*transform(), def.center, centre, rotation, scale, problem)) return false;
  // Keeps the indexing below within the three axes whatever the definition holds.
  const int axis = std::clamp(def.direction, 0, 2);
  const float along = Abs(scale[axis]);
  // The two axes other than `axis`, wrapping round: for axis 1 they are 2 and 0.
  const float across = std::max(Abs(scale[(axis + 1) % 3]), Abs(scale[(axis + 2) % 3]));
  const float r = def.radius * across;
  const float h = def.height * along;
  if (!PositiveSize(r) || !detail::InRange(h)) {
    problem = "The capsule collider's radius is not positive; it has no shape.";
    return false;
  }
  Vector3 local{};
  local[axis] = 1.f;
  // The height includes both caps. Direction 1, radius 0.5, height 2 and scale (2, 3, 4) give r =
  // 2, h = 6 and a half segment of 1. A height of 2r or less gives 0, and so a sphere.
  const float halfSegment = std::max(0.f, h * 0.5f - r);
  const Vector3 dir = rotation * local;
  out = detail::Shape3D{};
  out.kind = halfSegment > 0.f ? detail::Shape3D::Kind::Capsule : detail::Shape3D::Kind::Sphere;
  out.a = centre - dir * halfSegment;
  out.b = centre + dir * halfSegment;
  if (out.kind == detail::Shape3D::Kind::Sphere) out.a = out.b = centre;
  out.radius = r;
  return true;
}

}  // namespace eng
