#pragma once
// eng::Joint2D: the base of the 2D joints. A joint ties the body on its own object to
// `connectedBody` (or to the world when that is absent). It exists in the simulation while it
// is active and enabled and both bodies are simulated; it can be destroyed at any time, and it
// comes back by itself when a body it lost returns. Without a body on its own object it does
// nothing (a warning says so once).
#include "engine/physics/fwd.h"
#include "engine/scene/Behaviour.h"

class b2Body;
class b2Joint;

namespace eng {

class Joint2D : public Behaviour {
 public:
  ~Joint2D() override;

  [[nodiscard]] const Ref<Rigidbody2D>& connectedBody() const { return ConnectedField(); }
  void SetConnectedBody(const Ref<Rigidbody2D>& body);
  // The body on the joint's own object.
  [[nodiscard]] Ref<Rigidbody2D> attachedRigidbody() const;
  // Whether the joint is in the simulation now.
  [[nodiscard]] bool isLive() const { return joint_ != nullptr; }

 protected:
  Joint2D() = default;

  void OnActivated() override;
  void OnDeactivated() override;
  // Recreates the simulated joint from the definition.
  void Rebuild();

  [[nodiscard]] virtual Ref<Rigidbody2D>& ConnectedField() = 0;
  [[nodiscard]] virtual const Ref<Rigidbody2D>& ConnectedField() const = 0;
  // Makes the simulated joint between `own` and `other` (never null); runs outside steps.
  virtual b2Joint* Create(PhysicsScene2D& scene, Rigidbody2D& own, Rigidbody2D* other) = 0;

  // The simulated body of a body component (the world's static body for none).
  [[nodiscard]] static b2Body* BodyOf(PhysicsScene2D& scene, const Rigidbody2D* body);

  b2Joint* joint_ = nullptr;

 private:
  friend class PhysicsScene2D;

  PhysicsScene2D* scene_ = nullptr;
  bool warned_ = false;
};

}  // namespace eng
