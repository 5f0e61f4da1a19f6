#pragma once
// eng::Collider2D: the base of the 2D colliders. A collider belongs to the nearest
// Rigidbody2D on its object or an ancestor (active and enabled), else it is static. Its shape is
// given in the object's frame: the offset and sizes are scaled by the object's lossy x and y
// scale and turned by its z angle (rotations about x and y are ignored). Moving, scaling or
// reparenting the object, or changing a size, rebuilds it before the next step or query; a scale
// near zero leaves it without shape until the scale grows again.
//
// Bad definitions never reach the simulation: zero, negative or non-finite sizes and paths of
// fewer than three distinct points leave the collider without shape, with a warning. Concave
// polygons and polygons of more than eight points are split into convex pieces.
//
// Contact steps (see Contacts2D.h) go to the components of the collider's object and, when it
// differs, of its body's object.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Behaviour.h"

class b2Fixture;

namespace eng {

namespace detail {
// One convex piece of a collider in its object's scaled frame (offset included).
struct ShapePiece2D {
  enum class Kind { Circle, Polygon, Edge } kind = Kind::Polygon;
  std::array<Vector2, 8> points{};  // polygon corners, edge ends (2), circle centre (1)
  int count = 0;
  float radius = 0.f;
};
}  // namespace detail

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  [[nodiscard]] Vector2 offset() const { return OffsetField(); }
  void SetOffset(Vector2 offset);
  [[nodiscard]] bool isTrigger() const { return TriggerField(); }
  // Pairs touching now end and begin again as the other kind at the next dispatch.
  void SetIsTrigger(bool trigger);
  [[nodiscard]] const Ref<PhysicsMaterial2D>& sharedMaterial() const { return MaterialField(); }
  void SetSharedMaterial(const Ref<PhysicsMaterial2D>& material);
  // Of the material, or the defaults.
  [[nodiscard]] float friction() const;
  [[nodiscard]] float bounciness() const;

  // The body this collider moves with; absent for a static collider.
  [[nodiscard]] Ref<Rigidbody2D> attachedRigidbody() const;
  // World axis-aligned bounds of the shape as simulated (centre at the object's position and
  // zero size while it has none); z is the object's.
  [[nodiscard]] Bounds bounds() const;
  // Convex pieces in the simulation (0 while disabled, inactive or without a valid shape).
  [[nodiscard]] int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  // Whether a world point lies inside the simulated shape.
  [[nodiscard]] bool OverlapPoint(Vector2 point) const;

  // Creation order among all colliders (buffer queries are sorted by it).
  [[nodiscard]] uint64_t creationOrder() const { return creationOrder_; }

  // The pieces of the current definition at the given lossy scale; `problem` tells why there are
  // none. Exposed for tests and tools.
  void MakePieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out, std::string& problem) const;

 protected:
  Collider2D();

  void OnActivated() override;
  void OnDeactivated() override;
  // Called by the setters of the derived classes once their definition changed.
  void DefinitionChanged();

  [[nodiscard]] virtual Vector2& OffsetField() = 0;
  [[nodiscard]] virtual Vector2 OffsetField() const = 0;
  [[nodiscard]] virtual bool& TriggerField() = 0;
  [[nodiscard]] virtual bool TriggerField() const = 0;
  [[nodiscard]] virtual Ref<PhysicsMaterial2D>& MaterialField() = 0;
  [[nodiscard]] virtual const Ref<PhysicsMaterial2D>& MaterialField() const = 0;
  // Pieces in the object's scaled frame without the offset.
  virtual void BuildPieces(Vector2 scale, std::vector<detail::ShapePiece2D>& out,
                           std::string& problem) const = 0;

 private:
  friend class PhysicsScene2D;
  friend class Rigidbody2D;
  friend struct Physics2D;

  PhysicsScene2D* scene_ = nullptr;
  Rigidbody2D* body_ = nullptr;  // attached body, or null (static)
  std::vector<b2Fixture*> fixtures_;
  uint64_t creationOrder_ = 0;
  size_t listIndex_ = 0;  // place in the scene's collider list
  // The pose the fixtures were built at: relative to the body (or world), and the lossy scale.
  float builtX_ = 0.f, builtY_ = 0.f, builtAngle_ = 0.f, builtScaleX_ = 0.f, builtScaleY_ = 0.f;
  std::string lastProblem_;
  bool inScene_ = false;
};

// Shared plumbing of the concrete colliders: the three common definition fields.
template <class Self>
class ColliderOf : public Collider2D {
 protected:
  Vector2& OffsetField() override { return self().def.offset; }
  Vector2 OffsetField() const override { return self().def.offset; }
  bool& TriggerField() override { return self().def.isTrigger; }
  bool TriggerField() const override { return self().def.isTrigger; }
  Ref<PhysicsMaterial2D>& MaterialField() override { return self().def.sharedMaterial; }
  const Ref<PhysicsMaterial2D>& MaterialField() const override { return self().def.sharedMaterial; }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace eng
