#pragma once
// Passed to a registered scene builder: creates the scene's root objects. The objects are
// activated (OnCreated, OnActivated in hierarchy order) after the builder returns.
#include <string>
#include <string_view>

#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Scene.h"

namespace eng {

class SceneBuilder {
 public:
  SceneBuilder(World& world, detail::SceneData& scene) : world_(world), scene_(scene) {}

  // A new root object of the scene at a local position.
  ObjectBuilder Object(std::string name, Vector3 position = {});
  // The template of a path (built once per world), for fields that hold templates.
  [[nodiscard]] Ref<SceneObject> Template(std::string_view path);
  // A copy of a template (or of another object) placed in this scene, keeping the original's
  // name; activated with the rest of the scene. Unknown paths log an error and give an
  // absent object.
  Ref<SceneObject> Instantiate(std::string_view templatePath, Transform* parent = nullptr);
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent = nullptr);
  [[nodiscard]] Scene scene() const;
  [[nodiscard]] World& world() const { return world_; }

 private:
  World& world_;
  detail::SceneData& scene_;
};

}  // namespace eng
