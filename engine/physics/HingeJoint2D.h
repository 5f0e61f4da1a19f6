#pragma once
// eng::HingeJoint2D: lets its body turn about `anchor` (in the body's own frame) pinned to the
// connected body (or the world). With `useLimits` the turn, in degrees from the pose at
// creation, stays within `limits`; limits whose min lies above max become their midpoint.
#include "engine/math/Vector2.h"
#include "engine/physics/Joint2D.h"

namespace eng {

struct JointAngleLimits2D {
  float min = 0.f;  // degrees
  float max = 0.f;
};

class HingeJoint2D final : public Joint2D {
 public:
  struct Def {
    Ref<Rigidbody2D> connectedBody{};
    Vector2 anchor{};
    bool useLimits = false;
    JointAngleLimits2D limits{};
  };

  HingeJoint2D() = default;
  explicit HingeJoint2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(HingeJoint2D, def)

  [[nodiscard]] Vector2 anchor() const { return def.anchor; }
  void SetAnchor(Vector2 anchor);
  [[nodiscard]] bool useLimits() const { return def.useLimits; }
  void SetUseLimits(bool use);
  [[nodiscard]] JointAngleLimits2D limits() const { return def.limits; }
  // Non-finite values raise eng::ArgumentError.
  void SetLimits(JointAngleLimits2D limits);
  // Degrees turned from the pose at creation (0 while not live).
  [[nodiscard]] float jointAngle() const;

 protected:
  Ref<Rigidbody2D>& ConnectedField() override { return def.connectedBody; }
  const Ref<Rigidbody2D>& ConnectedField() const override { return def.connectedBody; }
  b2Joint* Create(PhysicsScene2D& scene, Rigidbody2D& own, Rigidbody2D* other) override;

 private:
  float referenceAngle_ = 0.f;
};

}  // namespace eng
