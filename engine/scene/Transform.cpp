/*
 * Keeps local poses and hierarchy links, and works out world values by walking the parent chain on
 * each read, so there is no cached world pose to go stale. World setters convert their argument
 * into the parent's space and store the local result. The pose setters end in MarkPoseChanged,
 * which stamps the whole subtree from one process-wide counter. SetParent checks the request,
 * tells the UI steps, recomputes the local values, and leaves the relinking to the world.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/UiSteps.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
float SafeDiv(float a, float b) { return b == 0.f ? 0.f : a / b; }
// An axis with scale 0 has no inverse and gives 0 instead of a division by zero: (4, 6, 2) by (2,
// 0, 1) gives (2, 0, 2).
Vector3 SafeInverseScale(Vector3 v, Vector3 s) {
  return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}

// The first stamp handed out is 1, so the 0 of a new transform means it was never marked.
uint64_t changeClock = 0;
}  // namespace

uint64_t SceneChangeClock() { return changeClock; }
uint64_t NextSceneChangeStamp() { return ++changeClock; }

Transform::~Transform() = default;

// ---------------------------------------------------------------- hierarchy

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* self = sceneObject();
  if (!self || !self->IsAlive()) throw MissingReference("The transform's scene object has been destroyed.");
  if (parent == parent_) return;
  if (parent) {
    if (!parent->IsAlive() || &parent->sceneObject()->world() != &self->world()) {
      Log::Error("Cannot set a parent from another world or a destroyed one.", self);
      return;
    }
    // IsChildOf is also true for the transform itself, so this refuses self-parenting too. A cycle
    // would make the loops up the parent chain endless.
    if (parent->IsChildOf(this)) {
      Log::Error("Cannot set the parent: it is inside this object's own subtree.", self);
      return;
    }
    if (parent->sceneObject()->IsTemplate() != self->IsTemplate()) {
      Log::Error("Templates and live objects cannot be parented to each other.", self);
      return;
    }
  } else if (!self->scene_) {
    // Without a scene there is no root list to move into, so the object stays under its parent.
    return;
  }
  // Sent while the old parent is still linked, so receivers can look at the hierarchy being left.
  SendUiStep(*self, Step::BeforeParentChanged);
  // A step may have moved or destroyed either side meanwhile.
  if (!self->IsAlive() || parent_ == parent || (parent && !parent->IsAlive())) return;
  // Read after the step, which may have moved the object, and before the relinking, after which
  // the parent walk would give other values.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPos);
      // With parent and object turned 90 and 120 degrees about y, the local turn is 30. A world
      // scale of 6 under a parent scale of 2 likewise becomes 3.
      localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * worldRot);
      localScale_ = SafeInverseScale(worldScale, parent->lossyScale());
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  self->world().Reparent(this, parent, -1);
  // Needed even when the local values were kept, since the same local pose under another parent
  // can be another world pose.
  MarkPoseChanged();
  SendUiStep(*self, Step::ParentChanged);
  SendUiStep(*self, Step::CanvasParentChanged);
  SendUiStep(*self, Step::GroupStateChanged);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw ArgumentOutOfRange("index");
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  SceneObject* o = sceneObject();
  if (!o || !o->scene_) return 0;
  auto& roots = o->scene_->roots;
  auto it = std::find(roots.begin(), roots.end(), o);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  SceneObject* o = sceneObject();
  if (!o || !o->IsAlive()) return;
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    const int n = static_cast<int>(list.size());
    // The count is taken after the removal, so n means the end: moving A in [A, B, C] to 2, or to
    // 5, gives [B, C, A].
    index = std::clamp(index, 0, n);
    list.insert(list.begin() + index, this);
  } else if (o->scene_) {
    auto& roots = o->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
    const int n = static_cast<int>(roots.size());
    index = std::clamp(index, 0, n);
    roots.insert(roots.begin() + index, o);
  }
}

// Relies on the clamp in SetSiblingIndex to bring this large number down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "/a//b" finds the same object as "a/b".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first live match in sibling order is taken and there is no going back: if two children
    // are named "a", "a/b" looks only inside the first.
    for (Transform* child : current->children_) {
      if (child->IsAlive() && child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  // An empty path, or one made only of slashes, never leaves this transform and counts as not
  // found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  if (!ancestor) return false;
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // Iterates over a copy because SetParent changes children_ as each child leaves.
  auto children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

// ---------------------------------------------------------------- pose

void Transform::MarkPoseChanged() { StampSubtree(NextSceneChangeStamp()); }

// The subtree shares one stamp, so a move advances the clock once, but its cost grows with the
// number of descendants.
void Transform::StampSubtree(uint64_t stamp) {
  poseStamp_ = stamp;
  for (Transform* child : children_) child->StampSubtree(stamp);
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = Quaternion::Normalize(q);
  MarkPoseChanged();
}

Vector3 Transform::position() const {
  Vector3 p = localPosition_;
  // Each parent scales, then rotates, then shifts. Local (1, 0, 0) under a parent at (10, 0, 0),
  // scaled by 2 and turned 180 degrees about y, becomes (2, 0, 0), (-2, 0, 0), then (8, 0, 0).
  for (const Transform* t = parent_; t; t = t->parent_) {
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkPoseChanged();
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quaternion q) {
  // Solves parent * local = q for the local part; normalising keeps rounding errors from building
  // up over repeated turns.
  localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
  MarkPoseChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::SetRight(Vector3 direction) {
  SetRotation(Quaternion::FromToRotation(Vector3::right, direction));
}
void Transform::SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::up, direction)); }
void Transform::SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* t = parent_; t; t = t->parent_) {
    m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
  }
  return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(Vector3 p) const {
  for (const Transform* t = this; t; t = t->parent_) {
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // The outermost ancestor must be undone first, so the chain is gathered upwards and walked back
  // from the root. Each level reverses the order of TransformPoint: subtract the position, turn
  // back, divide by the scale. In the example at position(), (8, 0, 0) becomes (-2, 0, 0), (2, 0,
  // 0), then (1, 0, 0).
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    p = SafeInverseScale(Quaternion::Inverse(t->localRotation_) * (p - t->localPosition_), t->localScale_);
  }
  return p;
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(Vector3 v) const {
  for (const Transform* t = this; t; t = t->parent_)
    v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
  return v;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  // Root first, as in InverseTransformPoint, but positions are left out because a vector has no
  // place.
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    v = SafeInverseScale(Quaternion::Inverse((*it)->localRotation_) * v, (*it)->localScale_);
  }
  return v;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(position() + translation);
  } else {
    // TransformDirection ignores scale, so a translation of 1 moves one metre however large the
    // object is.
    SetPosition(position() + TransformDirection(translation));
  }
}

void Transform::Translate(Vector3 translation, const Transform* relativeTo) {
  SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulers);
  // The side of the product picks the axes: a turn on the right of the local rotation is about the
  // own axes, one on the left of the world rotation is about the world axes.
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the pivot and adds it back: (3, 0, 0) turned 180 degrees about y through
  // (1, 0, 0) has offset (2, 0, 0), which becomes (-2, 0, 0), and lands on (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 forward = worldPosition - position();
  if (forward.ExactlyEquals(Vector3::zero)) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

// Takes the local pose only; parent, children and stamp remain this transform's own. The cast is
// unchecked, so the source must be a Transform.
void Transform::CopyStoredFrom(const Component& source) {
  const auto& t = static_cast<const Transform&>(source);
  localPosition_ = t.localPosition_;
  localRotation_ = t.localRotation_;
  localScale_ = t.localScale_;
}

}  // namespace eng
