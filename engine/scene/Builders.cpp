/*
 * Carries out the fluent set-up calls. Each ObjectBuilder setter changes the wrapped object at
 * once and returns the same builder, so a chain is a plain series of calls run from left to right,
 * with no closing call to make. Object and Child create a scene object through the world and
 * return a new builder for it, so what is chained next applies to the new object.
 */
#include "engine/core/Log.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/World.h"

namespace eng {

ObjectBuilder& ObjectBuilder::Tag(std::string tag) {
  object_->SetTag(std::move(tag));
  return *this;
}

ObjectBuilder& ObjectBuilder::Layer(int layer) {
  object_->SetLayer(layer);
  return *this;
}

ObjectBuilder& ObjectBuilder::Active(bool active) {
  object_->SetActive(active);
  return *this;
}

ObjectBuilder& ObjectBuilder::Flags(HideFlags flags) {
  object_->SetHideFlags(flags);
  return *this;
}

ObjectBuilder& ObjectBuilder::KeepAcrossLoads() {
  object_->KeepAcrossLoads();
  return *this;
}

ObjectBuilder& ObjectBuilder::Position(Vector3 localPosition) {
  object_->transform()->SetLocalPosition(localPosition);
  return *this;
}

ObjectBuilder& ObjectBuilder::Euler(Vector3 localEulerAngles) {
  object_->transform()->SetLocalEulerAngles(localEulerAngles);
  return *this;
}

ObjectBuilder& ObjectBuilder::Rotation(Quaternion localRotation) {
  object_->transform()->SetLocalRotation(localRotation);
  return *this;
}

ObjectBuilder& ObjectBuilder::Scale(Vector3 localScale) {
  object_->transform()->SetLocalScale(localScale);
  return *this;
}

// Returned by value, not as *this: in Object("Ship").Child("Cannon").Layer(3) the layer lands on
// Cannon, and Ship keeps its own.
ObjectBuilder ObjectBuilder::Child(std::string name, Vector3 localPosition) {
  SceneObject* child = object_->world().NewObject(std::move(name), nullptr, object_->transform());
  child->transform()->SetLocalPosition(localPosition);
  return ObjectBuilder(child);
}

ObjectBuilder SceneBuilder::Object(std::string name, Vector3 position) {
  SceneObject* o = world_.NewObject(std::move(name), &scene_, nullptr);
  o->transform()->SetLocalPosition(position);
  return ObjectBuilder(o);
}

Ref<SceneObject> SceneBuilder::Template(std::string_view path) { return world_.LoadTemplate(path); }

Ref<SceneObject> SceneBuilder::Instantiate(std::string_view templatePath, Transform* parent) {
  Ref<SceneObject> t = world_.LoadTemplate(templatePath);
  // An unknown path ends here with a log entry and an empty Ref, before the overload below uses ->
  // on it; callers must test the result.
  if (!t) {
    Log::Error("No template is registered at '" + std::string(templatePath) + "'.");
    return {};
  }
  return Instantiate(t, parent);
}

// Expects a non-empty original, since it is not tested here. The copy is directed to the scene
// under construction through &scene_.
Ref<SceneObject> SceneBuilder::Instantiate(const Ref<SceneObject>& original, Transform* parent) {
  RefRemap remap;
  return world_.InstantiateImpl(original.operator->(), parent, false, remap, nullptr, &scene_, false);
}

Scene SceneBuilder::scene() const { return world_.Handle(&scene_); }

}  // namespace eng
