#pragma once
// The parsed, checked form of a content file (internal to engine/content): what the reader
// makes before anything of the world is touched, and what the builder then makes objects from.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/SceneFiles.h"
#include "engine/content/detail/JsonTree.h"
#include "engine/content/detail/ValueCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng::content {

struct Document;

// Texts of a plan (names, ids, tags) view the document's tree (or its path), which lives as
// long as the plan.

using FieldPlan = std::pair<const StoredFieldInfo*, const JsonValue*>;
// A run of the document's `fields`.
struct FieldRange {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct ComponentPlan {
  const ComponentType* type = nullptr;
  std::optional<bool> enabled;
  std::string_view id;
  FieldRange fields;
};

struct OverridePlan {
  std::string path;
  const ComponentType* type = nullptr;
  int index = 0;
  std::optional<bool> enabled;
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<int> layer;
  FieldRange fields;
};

struct NodePlan {
  std::string_view name;
  bool hasName = false;
  std::string_view id;
  std::optional<std::string_view> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
  std::vector<ComponentPlan> components;
  std::vector<NodePlan> children;
  // A placed copy of a template file.
  std::shared_ptr<const Document> placed;
  std::string templatePath;
  std::vector<OverridePlan> overrides;
};

// What an id names.
struct IdTarget {
  const NodePlan* node = nullptr;
  const ComponentPlan* component = nullptr;
};

struct Document {
  std::string path;  // resource path, without extension
  std::string file;  // path + ".json", for messages
  bool isTemplate = false;
  JsonTree json;                // what the plan's field values point into
  std::vector<NodePlan> roots;  // a template has exactly one
  std::vector<FieldPlan> fields;
  std::unordered_map<std::string_view, IdTarget> ids;
  int objectCount = 0;  // placed copies counted
};

// The object a node stands for once placed copies are looked through.
[[nodiscard]] const NodePlan& Effective(const NodePlan& node);
[[nodiscard]] std::string_view NodeName(const NodePlan& node);

}  // namespace eng::content

namespace eng {

struct SceneFiles::Impl {
  explicit Impl(SceneFiles& owner) : owner(owner) {}

  SceneFiles& owner;
  // Checked template files of this world, by path.
  std::unordered_map<std::string, std::shared_ptr<const content::Document>> templates;
  // Templates being read, for the include-cycle check.
  std::vector<std::string> including;
  // Scene files checked by a load request and not yet built.
  std::unordered_map<std::string, std::shared_ptr<const content::Document>> pendingScenes;
  // instance id of a placed copy's root -> template path; of a file template's root -> path.
  std::unordered_map<int32_t, std::string> placements;
  std::unordered_map<int32_t, std::string> templateRoots;
  // instance id of an object or component made from a file entry with an id -> the id, so
  // writing it back keeps it.
  std::unordered_map<int32_t, std::string> ids;

  // Reads and checks (throws ContentError).
  std::shared_ptr<const content::Document> ReadScene(std::string_view name);
  std::shared_ptr<const content::Document> ReadTemplate(std::string_view path);
  std::shared_ptr<content::Document> Read(std::string_view path, bool isTemplate);
  // Makes the document's objects: a scene's roots through `scene`, a template into `root`.
  void Build(const content::Document& doc, SceneBuilder* scene, SceneObject* root);
};

}  // namespace eng
