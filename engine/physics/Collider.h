#pragma once
// eng::Collider: the base of the 3D colliders (SphereCollider, BoxCollider, CapsuleCollider).
// A collider belongs to the nearest Rigidbody on its object or an ancestor (active and enabled),
// else it is static. Its shape is given in the object's frame: `center` is a local point, sizes
// are scaled by the object's lossy scale and the shape turns with the object (boxes are
// oriented). Moving, scaling or reparenting the object, or changing a size, takes effect before
// the next step or query.
//
// A zero, negative or non-finite size or radius, or a non-finite pose, leaves the collider
// without shape (no contacts, no query hits), with a warning; it gets its shape back once the
// values are sound again.
//
// Contacts (see Contacts3D.h and PhysicsScene3D.h) go to the components of the collider's object
// and, when it differs, of its body's object.
#include <cstdint>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Shapes3D.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Collider : public Behaviour {
 public:
  ~Collider() override;

  // Local centre of the shape.
  [[nodiscard]] Vector3 center() const { return CenterField(); }
  void SetCenter(Vector3 center);
  [[nodiscard]] bool isTrigger() const { return TriggerField(); }
  // Pairs touching now end and begin again as the other kind at the next dispatch.
  void SetIsTrigger(bool trigger);

  // The body this collider moves with; absent for a static collider.
  [[nodiscard]] Ref<Rigidbody> attachedRigidbody() const;
  // World axis-aligned bounds of the shape (centre at the object's position and zero size while
  // it has none, as while inactive or disabled).
  [[nodiscard]] Bounds bounds() const;
  // Whether the collider takes part in contacts and queries now.
  [[nodiscard]] bool hasShape() const;
  // The point of the shape nearest to `position` (the position itself when inside or shapeless).
  [[nodiscard]] Vector3 ClosestPoint(Vector3 position) const;

  // The world shape as last built (valid while hasShape()).
  [[nodiscard]] const detail::Shape3D& shape() const { return shape_; }

  // Creation order among all colliders (overlap queries are sorted by it).
  [[nodiscard]] uint64_t creationOrder() const { return creationOrder_; }

 protected:
  Collider();

  void OnActivated() override;
  void OnDeactivated() override;
  // Called by the setters of the derived classes once their definition changed.
  void DefinitionChanged();

  [[nodiscard]] virtual Vector3& CenterField() = 0;
  [[nodiscard]] virtual Vector3 CenterField() const = 0;
  [[nodiscard]] virtual bool& TriggerField() = 0;
  [[nodiscard]] virtual bool TriggerField() const = 0;
  // The world shape at the transform's pose; `problem` tells why there is none.
  virtual bool BuildShape(detail::Shape3D& out, std::string& problem) const = 0;

 private:
  friend class PhysicsScene3D;
  friend class Rigidbody;
  friend struct Physics;

  PhysicsScene3D* scene_ = nullptr;
  Rigidbody* body_ = nullptr;  // attached body, or null (static)
  detail::Shape3D shape_;
  Vector3 boundsMin_{}, boundsMax_{};
  uint64_t creationOrder_ = 0;
  uint64_t builtStamp_ = 0;  // scene change clock when the shape was built
  size_t listIndex_ = 0;     // place in the scene's collider list
  std::string lastProblem_;
  bool shapeValid_ = false;
  bool inScene_ = false;
  bool dirty_ = true;  // rebuild before the next step or query
};

// Shared plumbing of the concrete colliders: the two common definition fields.
template <class Self>
class ColliderOf3D : public Collider {
 protected:
  Vector3& CenterField() override { return self().def.center; }
  Vector3 CenterField() const override { return self().def.center; }
  bool& TriggerField() override { return self().def.isTrigger; }
  bool TriggerField() const override { return self().def.isTrigger; }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace eng
