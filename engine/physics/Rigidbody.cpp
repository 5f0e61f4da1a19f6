/*
 * Takes game code's writes to a 3D body: a setter stores its value in `def` or in the running
 * motion fields and, except for the two drags, wakes the body. Activation hands the body to the
 * world's PhysicsScene3D, and deactivation takes it out again through `scene_`. Impulses change
 * the velocity at once, while plain forces gather in `pendingForce_`. Code that sets a velocity
 * here goes on to ClearFrozen, so frozen axes stay at zero.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene3D.h"
#include "engine/physics/Shapes3D.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Limits of what game code may write: beyond them the integration's sums overflow.
constexpr float kMaxMass = 1e9f;
constexpr float kMaxDrag = 1e6f;
constexpr float kMaxSpeed = 1e6f;
constexpr float kMaxForce = 1e12f;

float CleanMass(float m) { return detail::Clamped(m, Rigidbody::kMinMass, kMaxMass, Rigidbody::kMinMass); }
float CleanDrag(float d) { return detail::Clamped(d, 0.f, kMaxDrag, 0.f); }

}  // namespace

// A Def built in code has not passed the setters, so its numbers are clamped here. A mass of 0
// becomes kMinMass, which keeps the division in AddForce finite.
Rigidbody::Rigidbody(const Def& d) : def(d) {
  def.mass = CleanMass(def.mass);
  def.drag = CleanDrag(def.drag);
  def.angularDrag = CleanDrag(def.angularDrag);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnActivated() { world().Service<PhysicsScene3D>().AddBody(*this); }

void Rigidbody::OnDeactivated() {
  if (scene_) scene_->RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  def.isKinematic = kinematic;
  WakeUp();
}

void Rigidbody::SetUseGravity(bool use) {
  def.useGravity = use;
  WakeUp();
}

void Rigidbody::SetMass(float mass) {
  // The check comes before the clamp: a non-finite mass raises the error, while 0 or a negative
  // one is lifted to kMinMass.
  detail::RequireInRange(mass, "mass", kMaxMass);
  def.mass = CleanMass(mass);
  WakeUp();
}

void Rigidbody::SetDrag(float drag) {
  detail::RequireInRange(drag, "drag", kMaxDrag);
  def.drag = CleanDrag(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
  detail::RequireInRange(drag, "angularDrag", kMaxDrag);
  def.angularDrag = CleanDrag(drag);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Bits outside FreezeAll (126) are dropped, so a raw value of 3 is stored as 2.
  def.constraints = static_cast<RigidbodyConstraints>(static_cast<int32_t>(constraints) &
                                                      static_cast<int32_t>(RigidbodyConstraints::FreezeAll));
  // An axis frozen just now may still carry speed, which has to go at once.
  ClearFrozen();
  WakeUp();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Position flags survive the change: 114 (X position and all rotations) without the rotation
  // bits, 112, leaves 2.
  const auto others =
      static_cast<int32_t>(def.constraints) & ~static_cast<int32_t>(RigidbodyConstraints::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints>(
      others | (freeze ? static_cast<int32_t>(RigidbodyConstraints::FreezeRotation) : 0)));
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(Vector3 position) {
  detail::RequireInRange(position, "position");
  transform()->SetPosition(position);
  WakeUp();
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  detail::RequireInRange(velocity, "velocity", kMaxSpeed);
  velocity_ = velocity;
  ClearFrozen();
  WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
  detail::RequireInRange(degreesPerSecond, "angularVelocity", kMaxSpeed);
  angularVelocity_ = degreesPerSecond;
  ClearFrozen();
  WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  detail::RequireInRange(force, "force", kMaxForce);
  if (def.isKinematic) return;
  if (mode == ForceMode::Impulse) {
    // An impulse of (4, 0, 0) on a mass of 2 adds 2 m/s along x.
    velocity_ += force / def.mass;
    ClearFrozen();
  } else {
    // Forces add up until they are used, so several calls before a step act together.
    pendingForce_ += force;
  }
  WakeUp();
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  ForceMode mode) {
  detail::RequireInRange(explosionForce, "explosionForce", kMaxForce);
  detail::RequireInRange(explosionPosition, "explosionPosition");
  detail::RequireInRange(explosionRadius, "explosionRadius");
  // The falloff below divides by the radius.
  if (!(explosionRadius > 0.f)) return;
  const Vector3 centre = position();
  const Vector3 away = centre - explosionPosition;
  const float length = away.magnitude();
  if (!(length > 0.f)) return;
  float d = length;
  // Without a scene the distance to the centre stands in for the distance to the colliders.
  if (scene_) d = scene_->DistanceToBody(*this, explosionPosition, length);
  if (d >= explosionRadius) return;
  // Dividing by `length` turns `away` into a unit vector. With force 100, radius 10 and d = 5 the
  // push is 100 × (1 − 0.5) = 50.
  AddForce(away * (explosionForce * (1.f - d / explosionRadius) / length), mode);
}

void Rigidbody::Sleep() {
  asleep_ = true;
  // Forces gathered so far are dropped, so they do not act after waking; the velocities are kept.
  pendingForce_ = Vector3::zero;
}

void Rigidbody::ClearFrozen() {
  const RigidbodyConstraints c = def.constraints;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) velocity_.x = 0.f;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) velocity_.y = 0.f;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) velocity_.z = 0.f;
  if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) angularVelocity_.x = 0.f;
  if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) angularVelocity_.y = 0.f;
  if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) angularVelocity_.z = 0.f;
}

}  // namespace eng
