#pragma once
// eng::Transform: the pose of a scene object and its place in the hierarchy.
// Units: metres and degrees. World values are composed through the parents each time they
// are read (R_world = R_parent · R_local; p_world = p_parent + R_parent · (s_parent ∘ p_local)).
// Euler angles are applied z first, then x, then y, and read back in [0, 360).
// Children are kept in sibling order; root objects are ordered within their scene.
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace eng {

enum class Space : int { World = 0, Self = 1 };

// The kind of transform a new object gets: the plain Transform (the default) or a class
// derived from it, e.g. TransformKind::Of<RectTransform>().
struct TransformKind {
  Component* (*make)() = nullptr;
  StepMask mask = 0;
  const std::type_info* type = nullptr;

  template <class T>
  [[nodiscard]] static TransformKind Of() {
    static_assert(std::is_base_of_v<Transform, T>, "a transform kind derives from Transform");
    return {detail::FactoryOf<T>(), detail::StepMaskOf<T>(), &typeid(T)};
  }
};

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // --- hierarchy ---
  [[nodiscard]] Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values. A parent in
  // another scene moves the object to that scene. Refused with an error in the log for a
  // parent inside this subtree, a template, or an object of another world.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true) {
    SetParent(parent.get(), worldPositionStays);
  }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  // Throws ArgumentOutOfRange("index") outside 0..childCount-1.
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by "name" or "a/b/c" (names of direct children at each step); nullptr if none.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] Transform* root() const;
  // True for itself and for any descendant of `ancestor`.
  [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

  // --- local pose ---
  [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkPoseChanged();
  }
  [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
  // Stored normalised.
  void SetLocalRotation(Quaternion q);
  [[nodiscard]] Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkPoseChanged();
  }
  [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }

  // --- world pose ---
  [[nodiscard]] Vector3 position() const;
  void SetPosition(Vector3 p);
  [[nodiscard]] Quaternion rotation() const;
  void SetRotation(Quaternion q);
  [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  // Product of the local scales up the chain (exact without rotated non-uniform scales).
  [[nodiscard]] Vector3 lossyScale() const;

  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right; }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up; }
  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward; }
  // Turn so that the axis points along `direction`.
  void SetRight(Vector3 direction);
  void SetUp(Vector3 direction);
  void SetForward(Vector3 direction);

  [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;

  // Point: rotation, scale and position; direction: rotation only; vector: rotation and scale.
  [[nodiscard]] Vector3 TransformPoint(Vector3 p) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const;
  [[nodiscard]] Vector3 TransformDirection(Vector3 d) const;
  [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const;
  [[nodiscard]] Vector3 TransformVector(Vector3 v) const;
  [[nodiscard]] Vector3 InverseTransformVector(Vector3 v) const;

  // Self: along the object's own axes (rotation only); World: along the world axes.
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
    Translate(Vector3(x, y, z), relativeTo);
  }
  // Along the axes of `relativeTo` (world axes when nullptr).
  void Translate(Vector3 translation, const Transform* relativeTo);
  // Euler angles in degrees (z, x, y order), about the own axes (Self) or the world axes.
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
    Rotate(Vector3(x, y, z), relativeTo);
  }
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  // Turns position and rotation by `angle` degrees about a world axis through `point`.
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  // Points forward at a world position; nothing happens when it is the own position.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up);
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up);

  void CopyStoredFrom(const Component& source) override;

  // --- pose-change mark ---
  // A stamp of the scene change clock (SceneChangeClock), given to this transform and its whole
  // subtree by every local-pose, scale and parent write, so a world pose changed through a parent
  // shows too. Concepts that mirror poses (physics) remember the clock when they last looked and
  // redo only what carries a newer stamp; an unmoved object costs them nothing.
  [[nodiscard]] uint64_t poseStamp() const { return poseStamp_; }

 private:
  friend class World;
  friend class SceneObject;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_{1.f, 1.f, 1.f};
  uint64_t poseStamp_ = 0;

  void MarkPoseChanged();
  void StampSubtree(uint64_t stamp);
};

// The scene change clock: the last stamp handed out to a pose or layer write (process-wide, only
// ever increasing), and the next one.
[[nodiscard]] uint64_t SceneChangeClock();
[[nodiscard]] uint64_t NextSceneChangeStamp();

}  // namespace eng
