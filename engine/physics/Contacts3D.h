#pragma once
// The payloads of the 3D contact steps (OnHitBegin3D/Stay3D/End3D, OnOverlapBegin3D/Stay3D/
// End3D), delivered after the 2D ones of the same physics step. A receiver gets them by const
// reference during the step only; the handles inside may be kept.
//
// "Other" is the far side of the pair, "own" the side of the receiving object. Hit data is taken
// at the pair's first touch: the first contact point (world), the normal from the own collider
// towards the other, and the relative velocity (other's point velocity minus own's, metres per
// second). The point is exact for two spheres (the own sphere's surface point on the line of
// centres); for other shapes it is the own shape's surface point nearest the other's core, and
// where the cores themselves overlap (deep contact) the middle of the two collider centres.
// End steps carry the data of the pair's begin.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/fwd.h"
#include "engine/scene/Ref.h"

namespace eng {

class SceneObject;
class Transform;

struct Overlap3D {
  Ref<Collider> collider;         // the other collider
  Ref<Collider> otherCollider;    // the own collider
  Ref<Rigidbody> rigidbody;       // the other collider's body, absent when it has none
  Ref<Rigidbody> otherRigidbody;  // the own collider's body
  Ref<SceneObject> sceneObject;   // the other collider's object

  // The other object's tag ("" once it is gone) and a shortcut for its transform.
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(const std::string& t) const { return sceneObject && tag() == t; }
  [[nodiscard]] Transform* transform() const;
};

struct Hit3D : Overlap3D {
  Vector3 point;             // first contact point, world
  Vector3 normal;            // from the own collider towards the other
  Vector3 relativeVelocity;  // other minus own, at first touch
};

}  // namespace eng
