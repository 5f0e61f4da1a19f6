#pragma once
// Scenes and templates as data files under content/resources/, read and written through the
// components' stored-field descriptions (ComponentTypes.h). One per world: SceneFiles::Of(w).
//
// Files (JSON; keys are case-sensitive and a field's name is its identifier, no aliases):
//   Scenes/BuildList.json   {"scenes": ["Boot", "Menu", ...]}            build-index order
//   Scenes/<name>.json      {"kind": "Scene", "objects": [object, ...]}
//   <template path>.json    {"kind": "Template", "root": object}         "GUI/Pointer"
// An object:
//   {"name": "Ship", "id": "ship", "tag": "Player", "layer": "Default" or 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z, w] or "euler": [x, y, z],
//                  "scale": [x, y, z]},
//    "components": [{"type": "Turret", "id": "gun", "enabled": true, "fields": {...}}],
//    "children": [object, ...]}
// or a placed copy of a template, with overrides by path relative to the copy ("" is its root):
//   {"template": "GUI/Pointer", "name": ..., "id": ..., "tag"/"layer"/"active"/"transform": ...,
//    "overrides": [{"path": "Arrow", "component": "Turret", "index": 0, "enabled": false,
//                   "fields": {...}}, {"path": "Arrow", "active": false}]}
// Field values follow the field's described kind (detail/ValueCodec.h). A handle is null or one of
//   {"id": "gun"}  {"path": "Ship/Cannon"}  {"path": "Ship", "component": "Turret", "index": 1}
//   {"template": "Bullets/Small"}  {"asset": "LevelSettings"}
// ids and paths name objects and components of the same file (a scene's paths start at its
// roots, a template's at its root's children; "" is the template root); a handle of a
// component type that names an object takes the object's first component of that type.
// Whatever a file leaves out keeps the class's default.
//
// Bad input refuses the load whole with one error naming the file, the JSON place and the
// problem (ContentError); nothing of it is created. Files only come from the world's resource
// store (content/resources/ and resources registered in code); paths with "..", absolute
// paths and the like are never found. Limits below keep hostile or broken files cheap.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentError.h"
#include "engine/scene/Scene.h"

namespace eng {

struct SceneFileLimits {
  // The largest real level is far below these.
  static constexpr size_t kMaxBytes = size_t{16} << 20;  // one file
  static constexpr int kMaxDepth = 64;                   // JSON nesting
  static constexpr int kMaxObjects = 200000;             // objects of one file, placed copies counted
  static constexpr int kMaxTemplateNesting = 16;         // templates placing templates
};

namespace content {
struct Document;
}

class SceneFiles {
 public:
  explicit SceneFiles(World& world);
  ~SceneFiles();
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;

  [[nodiscard]] static SceneFiles& Of(World& world);

  // Template paths that have no registered builder come from their files once this exists.
  // Install reads the build list and registers each listed scene as a file scene of the
  // world's scene registry (checked and read when a load asks for it). A listed name with no
  // file (the whole list is then refused), or one
  // that a C++ builder already has, is an error (logged; the name is not registered). Call
  // once at start-up, after the component types are registered and before Boot.
  // False when anything was refused.
  bool Install();

  // Reads and checks a file without creating anything; throws ContentError.
  void CheckScene(std::string_view name);
  void CheckTemplate(std::string_view path);
  // Checks the build list and every scene and template file under the resource root: one
  // message per file that does not load (files whose root is not a template are passed over).
  [[nodiscard]] std::vector<std::string> CheckAll();

  // --- writing (stable key order, defaults left out, two-space indent, final newline) ---
  [[nodiscard]] std::string WriteScene(const Scene& scene);
  // A scene file holding the given roots (and their subtrees).
  [[nodiscard]] std::string WriteObjects(const std::vector<SceneObject*>& roots);
  // A template file whose root is `root` (a live object or a template).
  [[nodiscard]] std::string WriteTemplate(const SceneObject& root);

  // The template path a file made `templateRoot` from, or "" (also for C++-built ones).
  [[nodiscard]] std::string TemplatePathOf(const SceneObject& templateRoot) const;
  // The template a file placed `copyRoot` from, or "".
  [[nodiscard]] std::string PlacedFrom(const SceneObject& copyRoot) const;

  [[nodiscard]] World& world() const { return world_; }
  [[nodiscard]] ComponentTypes& types() const;

  // The reader's and writer's state (detail/SceneFilesImpl.h).
  struct Impl;

 private:
  World& world_;
  std::shared_ptr<Impl> impl_;  // registry entries hold it weakly
};

}  // namespace eng
