#pragma once
// The payloads of the contact steps (OnHitBegin/Stay/End, OnOverlapBegin/Stay/End). A receiver
// gets them by const reference during the step only; the handles inside may be kept.
//
// "Other" is the far side of the pair, "own" the side of the receiving object. Hit data is taken
// at the pair's first touch, before the solver: the first contact point (world), the normal from
// the own collider towards the other, and the relative velocity (other's point velocity minus
// own's, metres per second). End steps carry the data of the pair's begin.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;
class Transform;

struct Overlap2D {
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // the own collider
  Ref<Rigidbody2D> rigidbody;       // the other collider's body, absent when it has none
  Ref<Rigidbody2D> otherRigidbody;  // the own collider's body
  Ref<SceneObject> sceneObject;     // the other collider's object

  // The other object's tag ("" once it is gone) and a shortcut for its transform.
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(const std::string& t) const { return sceneObject && tag() == t; }
  [[nodiscard]] Transform* transform() const;
};

struct Hit2D : Overlap2D {
  Vector2 point;             // first contact point, world
  Vector2 normal;            // from the own collider towards the other
  Vector2 relativeVelocity;  // other minus own, at first touch
  int contactCount = 0;      // points of the first manifold (1 or 2)
};

}  // namespace eng
