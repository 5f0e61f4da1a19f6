#pragma once
// eng::Rigidbody2D: puts its object under 2D physics. The colliders of the object and of its
// descendants (up to the next body below) move with it; a collider without a body above it is
// static.
//
// Units: metres, seconds, degrees. The body reads its transform's world x, y and z angle and
// writes back only those after each physics step (z and the rotations about x and y are kept).
// Transform writes of game code are pushed into the body before the next step or query.
//
// Mass is set explicitly (default 1, never from the colliders' areas, kept when colliders
// change; values <= 0 become kMinMass); the inertia follows the colliders' shapes scaled to that
// mass. Every write from game code wakes the body. Non-finite values raise eng::ArgumentError.
// The body lives in the simulation while it is active and enabled; disabling it, or clearing
// `simulated`, takes its colliders out (their contacts end at the next dispatch).
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/meta/Describer.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Behaviour.h"

class b2Body;
class b2Joint;

namespace eng {

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags, combined with |.
enum class RigidbodyConstraints2D : int32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
[[nodiscard]] constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D f) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(f)) == static_cast<int32_t>(f);
}

// Discrete: plain stepping (fast bodies may pass through thin colliders of other moving bodies);
// Continuous: swept against every body.
enum class CollisionDetectionMode2D : int32_t { Discrete = 0, Continuous = 1 };

// Force: newtons, applied over the step; Impulse: newton-seconds, applied at once.
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

ENG_ENUM(RigidbodyType2D, "RigidbodyType2D", Dynamic, Kinematic, Static)
ENG_ENUM(RigidbodyConstraints2D, "RigidbodyConstraints2D", None, FreezePositionX, FreezePositionY,
         FreezePosition, FreezeRotation, FreezeAll)
ENG_ENUM(CollisionDetectionMode2D, "CollisionDetectionMode2D", Discrete, Continuous)

class Rigidbody2D final : public Behaviour {
 public:
  static constexpr float kMinMass = 0.0001f;

  struct Def {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1.f;
    float linearDrag = 0.f;
    float angularDrag = 0.05f;
    float gravityScale = 1.f;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;

    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("Rigidbody2D+Def")
          .ENG_FIELD(bodyType)
          .ENG_FIELD(simulated)
          .ENG_FIELD(mass)
          .ENG_FIELD(linearDrag)
          .ENG_FIELD(angularDrag)
          .ENG_FIELD(gravityScale)
          .ENG_FIELD(constraints)
          .ENG_FIELD(collisionDetectionMode);
    }
  };

  Rigidbody2D() = default;
  explicit Rigidbody2D(const Def& d);
  ~Rigidbody2D() override;

  // The definition, kept current by the setters below (copies and scene files take it).
  Def def;
  ENG_STORED(Rigidbody2D, Behaviour, def)

  [[nodiscard]] RigidbodyType2D bodyType() const { return def.bodyType; }
  // Keeps the contacts that still touch; a static body loses its velocity.
  void SetBodyType(RigidbodyType2D type);
  [[nodiscard]] bool isKinematic() const { return def.bodyType == RigidbodyType2D::Kinematic; }
  // true: kinematic; false: dynamic.
  void SetIsKinematic(bool kinematic);
  [[nodiscard]] bool simulated() const { return def.simulated; }
  void SetSimulated(bool simulated);

  [[nodiscard]] Vector2 position() const;
  // Moves the body and its transform at once.
  void SetPosition(Vector2 position);
  // Degrees, counter-clockwise.
  [[nodiscard]] float rotation() const;
  void SetRotation(float degrees);

  [[nodiscard]] Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second.
  [[nodiscard]] float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  [[nodiscard]] float gravityScale() const { return def.gravityScale; }
  void SetGravityScale(float scale);
  [[nodiscard]] float mass() const { return def.mass; }
  void SetMass(float mass);
  // Values below 0 become 0.
  [[nodiscard]] float drag() const { return def.linearDrag; }
  void SetDrag(float drag);
  [[nodiscard]] float angularDrag() const { return def.angularDrag; }
  void SetAngularDrag(float drag);
  [[nodiscard]] RigidbodyConstraints2D constraints() const { return def.constraints; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  [[nodiscard]] bool freezeRotation() const {
    return HasFlag(def.constraints, RigidbodyConstraints2D::FreezeRotation);
  }
  void SetFreezeRotation(bool freeze);
  [[nodiscard]] CollisionDetectionMode2D collisionDetectionMode() const { return def.collisionDetectionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // At the centre of mass (Force over the coming step, Impulse at once).
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // A body at rest for a while sleeps until something touches it or game code writes to it.
  [[nodiscard]] bool IsSleeping() const;
  [[nodiscard]] bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();

  // The colliders attached to this body right now (creation order).
  [[nodiscard]] std::vector<Ref<Collider2D>> GetAttachedColliders() const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsScene2D;
  friend class Collider2D;
  friend class Joint2D;

  // Running values while no simulation body exists (inactive, disabled, not simulated).
  Vector2 velocity_{};
  float angularVelocityDeg_ = 0.f;
  float pendingTorque_ = 0.f;
  bool asleep_ = false;

  PhysicsScene2D* scene_ = nullptr;
  b2Body* body_ = nullptr;
  b2Joint* freezeJoint_ = nullptr;
  std::vector<Collider2D*> colliders_;
  // Pose read from the transform at the last sync: the parts the body does not own.
  float keptZ_ = 0.f;
  float keptEulerX_ = 0.f;
  float keptEulerY_ = 0.f;
  float writtenX_ = 0.f;
  float writtenY_ = 0.f;
  float writtenAngle_ = 0.f;
  bool hasTransformPose_ = false;

  void Wake();
  void ApplyMass();
  void ApplyConstraints();
  void ApplySettings();
};

}  // namespace eng
