/*
 * Keeps each joint's settings in its definition and mirrors them into a Box2D joint while the
 * physics scene holds one. Activation registers the component with the scene, deactivation takes
 * it out, and Create builds the Box2D joint from the definition and the bodies' poses at that
 * moment. Setters store the value first and then either pass it to the live joint or call Rebuild,
 * so a change made while there is no joint counts at the next Create.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/RelativeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Shapes2D.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Crossed limits settle on their midpoint (a hinge narrowed past its centre stays there).
JointAngleLimits2D Settled(JointAngleLimits2D l) {
  // Box2D requires lower <= upper, so a min of 30 with a max of 10 becomes 20 for both, which
  // holds the hinge at one angle.
  if (l.min > l.max) {
    const float mid = (l.min + l.max) * 0.5f;
    l.min = l.max = mid;
  }
  return l;
}

}  // namespace

Joint2D::~Joint2D() = default;

void Joint2D::OnActivated() { world().Service<PhysicsScene2D>().AddJoint(*this); }

void Joint2D::OnDeactivated() {
  if (scene_) scene_->RemoveJoint(*this);
}

void Joint2D::SetConnectedBody(const Ref<Rigidbody2D>& body) {
  ConnectedField() = body;
  Rebuild();
}

b2Body* Joint2D::BodyOf(PhysicsScene2D& scene, const Rigidbody2D* body) {
  // No body component means the ground body, but a component without a simulated body gives null,
  // and then both Create methods return no joint.
  return body ? body->body_ : scene.ground();
}

Ref<Rigidbody2D> Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::Rebuild() {
  if (!scene_) return;
  scene_->RemoveJoint(*this);
  scene_->AddJoint(*this);
}

// ---------------------------------------------------------------- hinge

void HingeJoint2D::SetAnchor(Vector2 anchor) {
  detail::RequireInRange(anchor.x, "anchor");
  detail::RequireInRange(anchor.y, "anchor");
  def.anchor = anchor;
  // Initialize fixes the anchor into the Box2D joint, so a live joint has to be made anew. Its
  // zero angle is then the pose of that moment.
  Rebuild();
}

void HingeJoint2D::SetUseLimits(bool use) {
  def.useLimits = use;
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(use);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  detail::RequireInRange(limits.min, "min");
  detail::RequireInRange(limits.max, "max");
  def.limits = Settled(limits);
  if (joint_) {
    static_cast<b2RevoluteJoint*>(joint_)->SetLimits(def.limits.min * Mathf::Deg2Rad,
                                                     def.limits.max * Mathf::Deg2Rad);
    // Body B is the own body (see Create); asleep, it would not turn to meet the new limits.
    joint_->GetBodyB()->SetAwake(true);
  }
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? static_cast<const b2RevoluteJoint*>(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0.f;
}

b2Joint* HingeJoint2D::Create(PhysicsScene2D& scene, Rigidbody2D& own, Rigidbody2D* other) {
  b2Body* b = BodyOf(scene, &own);
  b2Body* a = BodyOf(scene, other);
  if (!b || !a) return nullptr;
  const Vector2 anchor = detail::InRange(def.anchor) ? def.anchor : Vector2{};
  b2RevoluteJointDef jd;
  // Initialize wants the anchor in world space. It also records the present angle between the
  // bodies as the reference from which the limits count.
  jd.Initialize(a, b, b->GetWorldPoint(b2Vec2(anchor.x, anchor.y)));
  // def is public, so its limits may not have passed through SetLimits. They are bounded and
  // ordered here and written back, so limits() reports what the joint uses.
  def.limits = Settled(
      {detail::Clamped(def.limits.min, -1e6f, 1e6f, 0.f), detail::Clamped(def.limits.max, -1e6f, 1e6f, 0.f)});
  jd.enableLimit = def.useLimits;
  jd.lowerAngle = def.limits.min * Mathf::Deg2Rad;
  jd.upperAngle = def.limits.max * Mathf::Deg2Rad;
  jd.collideConnected = false;
  return scene.simulation()->CreateJoint(&jd);
}

// ---------------------------------------------------------------- relative

void RelativeJoint2D::SetMaxForce(float force) {
  detail::RequireInRange(force, "maxForce");
  def.maxForce = std::max(force, 0.f);
  if (joint_) static_cast<b2MotorJoint*>(joint_)->SetMaxForce(def.maxForce);
}

void RelativeJoint2D::SetMaxTorque(float torque) {
  detail::RequireInRange(torque, "maxTorque");
  def.maxTorque = std::max(torque, 0.f);
  if (joint_) static_cast<b2MotorJoint*>(joint_)->SetMaxTorque(def.maxTorque);
}

void RelativeJoint2D::SetCorrectionScale(float scale) {
  detail::RequireInRange(scale, "correctionScale");
  def.correctionScale = std::clamp(scale, 0.f, 1.f);
  if (joint_) static_cast<b2MotorJoint*>(joint_)->SetCorrectionFactor(def.correctionScale);
}

b2Joint* RelativeJoint2D::Create(PhysicsScene2D& scene, Rigidbody2D& own, Rigidbody2D* other) {
  b2Body* b = BodyOf(scene, &own);
  b2Body* a = BodyOf(scene, other);
  if (!b || !a) return nullptr;
  b2MotorJointDef jd;
  jd.Initialize(a, b);  // the offset and angle as they are now
  const auto clean = [](float v, float fallback) { return detail::Clamped(v, 0.f, 1e12f, fallback); };
  jd.maxForce = clean(def.maxForce, 0.f);
  jd.maxTorque = clean(def.maxTorque, 0.f);
  jd.correctionFactor = std::clamp(clean(def.correctionScale, 0.3f), 0.f, 1.f);
  jd.collideConnected = false;
  return scene.simulation()->CreateJoint(&jd);
}

}  // namespace eng
