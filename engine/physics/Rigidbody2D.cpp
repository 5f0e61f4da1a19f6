/*
 * Keeps a game-side 2D body and its Box2D body in step. Settings live in `def`, and while `body_`
 * exists the setters also forward them to Box2D, and the motion getters read from it; without it,
 * the velocity fields and the transform serve instead. Mass and position freezing need more than a
 * forwarded value: ApplyMass computes the mass data from the fixtures, and ApplyConstraints holds
 * frozen axes with a joint to the scene's ground body. Box2D recomputes mass data when the body
 * type or the fixed-rotation flag changes, so ApplyMass has to follow both.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/detail/Shapes2D.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Limits of what game code may write: beyond them the simulation's sums overflow.
constexpr float kMaxMass = 1e9f;
constexpr float kMaxDrag = 1e6f;
constexpr float kMaxGravityScale = 1e4f;
constexpr float kMaxSpeed = 1e6f;
// Also the limit for torques and for impulses.
constexpr float kMaxForce = 1e12f;

// A value outside the enum falls through to dynamic.
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

float CleanMass(float m) {
  return detail::Clamped(m, Rigidbody2D::kMinMass, kMaxMass, Rigidbody2D::kMinMass);
}
float CleanDrag(float d) { return detail::Clamped(d, 0.f, kMaxDrag, 0.f); }
float CleanGravityScale(float g) { return detail::Clamped(g, -kMaxGravityScale, kMaxGravityScale, 1.f); }

}  // namespace

// The definition is taken as it is; ApplySettings and ApplyMass clamp its numbers when they hand
// them to Box2D.
Rigidbody2D::Rigidbody2D(const Def& d) : def(d) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnActivated() { world().Service<PhysicsScene2D>().AddBody(*this); }

void Rigidbody2D::OnDeactivated() {
  if (scene_) scene_->RemoveBody(*this);
}

// The flag serves while there is no simulation body, and Box2D's own state once there is one.
// Static bodies never move, so they are not woken.
void Rigidbody2D::Wake() {
  asleep_ = false;
  if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

// Pushes the plain settings of `def` into the body. Mass and constraints have their own methods,
// as they depend on the fixtures and on the pose.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetLinearDamping(CleanDrag(def.linearDrag));
  body_->SetAngularDamping(CleanDrag(def.angularDrag));
  body_->SetGravityScale(CleanGravityScale(def.gravityScale));
  body_->SetBullet(def.collisionDetectionMode == CollisionDetectionMode2D::Continuous);
}

// Sums area, centre and inertia over the fixtures at density 1, then scales the inertia to the set
// mass. Example: a unit square centred at (2, 0) has area 1 and inertia 1/6 + 4 about the origin,
// so 1/6 about its centre. With mass 3 that becomes 0.5, and moved back to the origin 0.5 + 3 × 4
// = 12.5.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // The shapes give the centre and the spread of the mass; the amount is always `mass`.
  float areaMass = 0.f;
  b2Vec2 moment(0.f, 0.f);
  float inertia = 0.f;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    // Edges and chains have no area and so no share in the mass.
    if (f->GetType() == b2Shape::e_edge || f->GetType() == b2Shape::e_chain) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.f);
    areaMass += md.mass;
    moment += md.mass * md.center;
    inertia += md.I;
  }
  const float mass = CleanMass(def.mass);
  b2MassData out;
  out.mass = mass;
  // Without any area the mass sits at the body's origin with no inertia, so torques do not turn
  // the body.
  out.center.SetZero();
  out.I = 0.f;
  if (areaMass > 1e-9f) {
    const b2Vec2 centre = (1.f / areaMass) * moment;
    // Parallel axis theorem: the inertia is taken to the centre before scaling and back to the
    // origin after it, because Box2D expects it about the body's origin.
    const float centred = inertia - areaMass * b2Dot(centre, centre);
    const float scaled = centred * (mass / areaMass);
    out.center = centre;
    out.I = scaled + mass * b2Dot(centre, centre);
    // The simulation takes the inertia about the origin back to the centre: it must stay positive.
    if (!(out.I - mass * b2Dot(centre, centre) > 0.f) || !detail::Finite(out.I)) out.I = 0.f;
  }
  body_->SetMassData(&out);
}

// Rebuilds the freeze joint from `def` at the body's present position. Must run again whenever the
// body is moved by hand or changes type.
void Rigidbody2D::ApplyConstraints() {
  if (!body_) return;
  const bool fixed = HasFlag(def.constraints, RigidbodyConstraints2D::FreezeRotation);
  if (body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);
    // SetFixedRotation makes Box2D recompute the mass from fixture densities, which would replace
    // the mass set by game code.
    ApplyMass();
  }
  b2World* sim = scene_->simulation();
  // The old joint goes first in all cases: its anchor may be out of date, or the axes may no
  // longer be frozen.
  if (freezeJoint_) {
    sim->DestroyJoint(freezeJoint_);
    freezeJoint_ = nullptr;
  }
  const bool fx = HasFlag(def.constraints, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasFlag(def.constraints, RigidbodyConstraints2D::FreezePositionY);
  // A joint can hold only a dynamic body; the other types do not respond to constraint forces.
  if ((!fx && !fy) || body_->GetType() != b2_dynamicBody) return;
  // Speed along a newly frozen axis is removed here, so the joint does not have to absorb it.
  b2Vec2 v = body_->GetLinearVelocity();
  if (fx) v.x = 0.f;
  if (fy) v.y = 0.f;
  body_->SetLinearVelocity(v);
  const b2Vec2 anchor = body_->GetPosition();
  // Both axes frozen: a pin at the body's origin stops movement but leaves rotation free, which is
  // governed by the fixed-rotation flag.
  if (fx && fy) {
    b2RevoluteJointDef jd;
    jd.Initialize(scene_->ground(), body_, anchor);
    // Joined bodies do not collide by default, and this body must still hit shapes on the ground
    // body.
    jd.collideConnected = true;
    freezeJoint_ = sim->CreateJoint(&jd);
  } else {
    // Free along one axis: a line constraint with no spring.
    b2WheelJointDef jd;
    // The axis is the free direction: with X frozen it is (0, 1), so the body slides along y only.
    jd.Initialize(scene_->ground(), body_, anchor, fx ? b2Vec2(0.f, 1.f) : b2Vec2(1.f, 0.f));
    jd.stiffness = 0.f;
    jd.damping = 0.f;
    jd.collideConnected = true;
    freezeJoint_ = sim->CreateJoint(&jd);
  }
}

// ---------------------------------------------------------------- properties

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  def.bodyType = type;
  if (!body_) return;
  if (body_->GetType() != ToB2(type)) {
    body_->SetType(ToB2(type));
    // SetType resets the mass data, so the mass comes first; the freeze joint then depends on
    // whether the new type is dynamic.
    ApplyMass();
    ApplyConstraints();
    scene_->ContactsChanged();
  }
  Wake();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (def.simulated == simulated) return;
  def.simulated = simulated;
  if (!body_) return;
  if (!simulated) {
    // Disabling the body makes Box2D destroy its contacts, so the pairs are broken before that.
    for (Collider2D* c : colliders_) scene_->BreakPairs(*c);
  }
  body_->SetEnabled(simulated);
  scene_->ContactsChanged();
  Wake();
}

Vector2 Rigidbody2D::position() const {
  if (body_) {
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  const Vector3 p = transform()->position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  detail::RequireInRange(p, "position");
  Transform* t = transform();
  const Vector3 now = t->position();
  // The transform keeps its z, which the 2D body does not know.
  t->SetPosition({p.x, p.y, now.z});
  if (body_) {
    body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    // Remembers the pose that transform and body now share.
    writtenX_ = p.x;
    writtenY_ = p.y;
    // The freeze joint is still anchored at the old place and would pull the body back there.
    ApplyConstraints();
    scene_->ContactsChanged();
  }
  Wake();
}

float Rigidbody2D::rotation() const {
  // Box2D does not wrap the angle: one and a half turns read as 540 degrees.
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return transform()->rotation().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
  detail::RequireInRange(degrees, "rotation", 1e9f);
  Transform* t = transform();
  const Vector3 e = t->rotation().eulerAngles();
  t->SetRotation(Quaternion::Euler(e.x, e.y, degrees));
  if (body_) {
    // Turning about the body's origin leaves the freeze joint's anchor in place, so the joint
    // needs no rebuild.
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    writtenAngle_ = degrees;
    scene_->ContactsChanged();
  }
  Wake();
}

Vector2 Rigidbody2D::velocity() const {
  if (body_) {
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  detail::RequireInRange(v, "velocity", kMaxSpeed);
  // Frozen axes are zeroed before storing, so the field and the body get the same value.
  if (HasFlag(def.constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.f;
  if (HasFlag(def.constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.f;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  Wake();
}

float Rigidbody2D::angularVelocity() const {
  if (body_) return body_->GetAngularVelocity() * Mathf::Rad2Deg;
  return angularVelocityDeg_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  detail::RequireInRange(degreesPerSecond, "angularVelocity", kMaxSpeed);
  if (freezeRotation()) degreesPerSecond = 0.f;
  angularVelocityDeg_ = degreesPerSecond;
  // Box2D works in radians: 180 degrees per second become about 3.14.
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  Wake();
}

void Rigidbody2D::SetGravityScale(float scale) {
  detail::RequireInRange(scale, "gravityScale", kMaxGravityScale);
  def.gravityScale = scale;
  if (body_) body_->SetGravityScale(scale);
  Wake();
}

void Rigidbody2D::SetMass(float mass) {
  detail::RequireInRange(mass, "mass", kMaxMass);
  def.mass = CleanMass(mass);
  ApplyMass();
  Wake();
}

void Rigidbody2D::SetDrag(float drag) {
  detail::RequireInRange(drag, "drag", kMaxDrag);
  def.linearDrag = CleanDrag(drag);
  if (body_) body_->SetLinearDamping(def.linearDrag);
  Wake();
}

void Rigidbody2D::SetAngularDrag(float drag) {
  detail::RequireInRange(drag, "angularDrag", kMaxDrag);
  def.angularDrag = CleanDrag(drag);
  if (body_) body_->SetAngularDamping(def.angularDrag);
  Wake();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  // Unknown bits are masked out before they reach `def`.
  def.constraints = constraints & RigidbodyConstraints2D::FreezeAll;
  ApplyConstraints();
  Wake();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  const auto bits = static_cast<int32_t>(def.constraints);
  const auto rot = static_cast<int32_t>(RigidbodyConstraints2D::FreezeRotation);
  // Only the rotation bit changes: 3 becomes 7 when freezing, and 7 becomes 3 when releasing.
  SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? bits | rot : bits & ~rot));
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  def.collisionDetectionMode = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Without a simulation body an impulse still changes the stored velocity, (4, 0) on mass 2 adding
// (2, 0), but a plain force has no step to act over and is ignored.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  detail::RequireInRange(force, "force", kMaxForce);
  if (!body_) {
    if (mode == ForceMode2D::Impulse) velocity_ += force * (1.f / CleanMass(def.mass));
    return;
  }
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  }
  // Passing true above has already woken the Box2D body, so only the flag is left.
  asleep_ = false;
}

// A push away from the centre of mass also turns the body. Without a simulation body the call does
// nothing once the arguments pass.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  detail::RequireInRange(force, "force", kMaxForce);
  detail::RequireInRange(worldPoint, "position");
  if (!body_) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(b2Vec2(force.x, force.y), b2Vec2(worldPoint.x, worldPoint.y), true);
  } else {
    body_->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(worldPoint.x, worldPoint.y), true);
  }
  asleep_ = false;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  detail::RequireInRange(torque, "torque", kMaxForce);
  if (!body_) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
  asleep_ = false;
}

bool Rigidbody2D::IsSleeping() const { return body_ ? !body_->IsAwake() : asleep_; }

void Rigidbody2D::WakeUp() { Wake(); }

// Putting a Box2D body to sleep also zeroes its velocity and pending forces, so it wakes at rest.
void Rigidbody2D::Sleep() {
  asleep_ = true;
  if (body_) body_->SetAwake(false);
}

// The result is a separate list, so callers may change it or destroy colliders while walking it.
std::vector<Ref<Collider2D>> Rigidbody2D::GetAttachedColliders() const {
  std::vector<Ref<Collider2D>> out;
  out.reserve(colliders_.size());
  for (Collider2D* c : colliders_) out.emplace_back(c);
  return out;
}

}  // namespace eng
