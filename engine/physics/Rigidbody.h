#pragma once
// eng::Rigidbody: puts its object under the 3D physics. The colliders of the object and of its
// descendants (up to the next body below) move with it; a collider without a body above it is
// static.
//
// Units: metres, seconds, degrees. The body has no pose of its own: each physics step reads its
// transform's world position and rotation, integrates (semi-implicit: velocity += (gravity +
// force / mass) × dt, then position += velocity × dt) and writes them back, so transform writes
// of game code count at once. Kinematic bodies are moved only by their transforms: they keep
// their velocity value but neither integrate it nor take forces. Nothing pushes a body: solid
// pairs only report hits.
//
// Constraints freeze position and rotation per world axis (frozen velocity parts are cleared).
// A body sleeps only when told to (Sleep) and wakes on WakeUp and on every write of velocity or
// force. Non-finite or out-of-range values raise eng::ArgumentError.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/meta/Describer.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Behaviour.h"

namespace eng {

// Bit flags, combined with |.
enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezePosition = 14,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezeRotation = 112,
  FreezeAll = 126,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(f)) == static_cast<int32_t>(f);
}

// Force: newtons, applied over the coming step; Impulse: newton-seconds, applied at once.
enum class ForceMode : int32_t { Force = 0, Impulse = 1 };

class Rigidbody final : public Behaviour {
 public:
  static constexpr float kMinMass = 0.0001f;

  struct Def {
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Files set the motion values; the constraints stay in code.
    static void DescribeType(meta::Describer<Def>& d) {
      d.Name("Rigidbody+Def")
          .ENG_FIELD(mass)
          .ENG_FIELD(drag)
          .ENG_FIELD(angularDrag)
          .ENG_FIELD(useGravity)
          .ENG_FIELD(isKinematic);
    }
  };

  Rigidbody() = default;
  explicit Rigidbody(const Def& d);
  ~Rigidbody() override;

  // The definition, kept current by the setters below (copies and scene files take it).
  Def def;
  ENG_STORED(Rigidbody, Behaviour, def)

  [[nodiscard]] bool isKinematic() const { return def.isKinematic; }
  // Keeps the contacts that still touch.
  void SetIsKinematic(bool kinematic);
  [[nodiscard]] bool useGravity() const { return def.useGravity; }
  void SetUseGravity(bool use);
  [[nodiscard]] float mass() const { return def.mass; }
  // Values <= 0 become kMinMass.
  void SetMass(float mass);
  [[nodiscard]] float drag() const { return def.drag; }
  // Values below 0 become 0.
  void SetDrag(float drag);
  [[nodiscard]] float angularDrag() const { return def.angularDrag; }
  void SetAngularDrag(float drag);
  [[nodiscard]] RigidbodyConstraints constraints() const { return def.constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  [[nodiscard]] bool freezeRotation() const {
    return HasFlag(def.constraints, RigidbodyConstraints::FreezeRotation);
  }
  void SetFreezeRotation(bool freeze);

  // The transform's world position (also the centre of mass).
  [[nodiscard]] Vector3 position() const;
  void SetPosition(Vector3 position);

  [[nodiscard]] Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 velocity);
  // Degrees per second about each world axis.
  [[nodiscard]] Vector3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 degreesPerSecond);

  // At the centre of mass. Ignored by kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `explosionPosition`: direction from there to the body's centre,
  // magnitude explosionForce × (1 − d / explosionRadius), where d is the distance from the
  // explosion to the nearest point of the body's colliders (to its centre when it has none).
  // Nothing when d >= explosionRadius, when the radius is <= 0, or when the explosion sits at
  // the body's centre (no direction).
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         ForceMode mode = ForceMode::Force);

  [[nodiscard]] bool IsSleeping() const { return asleep_; }
  void WakeUp() { asleep_ = false; }
  void Sleep();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsScene3D;

  Vector3 velocity_{};
  Vector3 angularVelocity_{};
  Vector3 pendingForce_{};
  PhysicsScene3D* scene_ = nullptr;
  bool asleep_ = false;

  void ClearFrozen();
};

}  // namespace eng
