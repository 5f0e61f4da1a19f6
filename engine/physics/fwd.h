/*
 * Lets headers name the physics types through pointers or references without their definitions;
 * code that creates one, reads its members or needs its size must include the full header.
 */
#pragma once
// Forward declarations of the physics concept (2D and 3D).

namespace eng {

class Rigidbody2D;
class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class CapsuleCollider2D;
class PolygonCollider2D;
class EdgeCollider2D;
class PhysicsMaterial2D;
class Joint2D;
class HingeJoint2D;
class RelativeJoint2D;
class PhysicsScene2D;
struct Physics2D;
struct RaycastHit2D;
struct Hit2D;
struct Overlap2D;

class Rigidbody;
class Collider;
class SphereCollider;
class BoxCollider;
class CapsuleCollider;
class PhysicsScene3D;
struct Physics;
struct RaycastHit;
struct Hit3D;
struct Overlap3D;

}  // namespace eng
