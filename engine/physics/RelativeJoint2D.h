#pragma once
// eng::RelativeJoint2D: keeps its body at the offset and angle it had from the connected body
// (or the world) when the joint was made, pushing with at most `maxForce` newtons and
// `maxTorque` newton-metres and closing `correctionScale` of the error per step. The two bodies
// do not collide with each other.
#include "engine/physics/Joint2D.h"

namespace eng {

class RelativeJoint2D final : public Joint2D {
 public:
  struct Def {
    Ref<Rigidbody2D> connectedBody{};
    float maxForce = 10000.f;
    float maxTorque = 10000.f;
    float correctionScale = 0.3f;  // 0..1
  };

  RelativeJoint2D() = default;
  explicit RelativeJoint2D(const Def& d) : def(d) {}

  Def def;
  ENG_STORED(RelativeJoint2D, def)

  // Negative values become 0; non-finite ones raise eng::ArgumentError.
  void SetMaxForce(float force);
  void SetMaxTorque(float torque);
  void SetCorrectionScale(float scale);

 protected:
  Ref<Rigidbody2D>& ConnectedField() override { return def.connectedBody; }
  const Ref<Rigidbody2D>& ConnectedField() const override { return def.connectedBody; }
  b2Joint* Create(PhysicsScene2D& scene, Rigidbody2D& own, Rigidbody2D* other) override;
};

}  // namespace eng
