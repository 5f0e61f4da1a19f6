/*
 * Turns scene and template JSON files into live objects in two passes. Reader walks the parsed
 * JSON and fills a Document with a plan, throwing on bad keys, types, ids or handles before
 * anything of that file is made. Maker then walks the plan, creates the objects, sets their fields
 * and connects the handles last. SceneFiles ties both to a world: it is the template registry's
 * source and registers the build list's scenes. A plan's field entries point into its Document's
 * JSON tree, so the Document must outlive their use.
 */
#include "engine/content/SceneFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

#include "engine/content/detail/SceneFilesImpl.h"
#include "engine/core/Log.h"
#include "engine/math/LayerMask.h"
#include "engine/meta/Box.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ResourceStore.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/World.h"

namespace eng {

// The base is initialised first, so the message is put together from the strings before the
// members move them away. An empty place is shown as "(root)": file "Scenes/A.json" with problem
// "no such file" reads "Scenes/A.json at (root): no such file".
ContentError::ContentError(std::string file, std::string where, std::string problem)
    : Exception(file + " at " + (where.empty() ? std::string("(root)") : where) + ": " + problem),
      file_(std::move(file)),
      where_(std::move(where)),
      problem_(std::move(problem)) {}

namespace content {

// A placed node has no components or children of its own; they are on the root of the template it
// places. One step is enough, because Run refuses a template whose root is itself a placed
// template.
const NodePlan& Effective(const NodePlan& node) { return node.placed ? node.placed->roots.front() : node; }

// A placement without its own "name" goes by the name of the template's root, which Run fills in
// when the file gives none. Path lookups and Place both use this, so the checked name and the
// built name agree.
std::string_view NodeName(const NodePlan& node) {
  if (node.placed && !node.hasName) return NodeName(node.placed->roots.front());
  return node.name;
}

namespace {

const char* const kBuildList = "Scenes/BuildList";

std::string_view LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Refuses text nested deeper than the limit (by its brackets, valid or not).
void CheckDepth(std::string_view text, const std::string& file) {
  int depth = 0;
  bool inString = false;
  bool escape = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped whatever it is. So \" does not end the string,
      // and in \\" the second backslash is used up and the quote does end it. Brackets inside
      // strings are not counted.
      if (escape)
        escape = false;
      else if (c == '\\')
        escape = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Counted before the comparison, so exactly kMaxDepth open brackets pass and the next one
      // throws.
      if (++depth > SceneFileLimits::kMaxDepth)
        throw ContentError(file, "",
                           "nested deeper than " + std::to_string(SceneFileLimits::kMaxDepth) +
                               " levels (at byte " + std::to_string(i) + ")");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

// Object keys a file may use; anything else is refused, so a misspelt key is never ignored.
[[noreturn]] void UnknownKey(const JsonValue& member, const JsonPlace& place,
                             std::span<const std::string_view> allowed, std::string_view what) {
  std::string list;
  for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  Fail(place.Key(member.key()),
       "unknown key '" + std::string(member.key()) + "' of " + std::string(what) + " (" + list + ")");
}

// Used where the members are then fetched by name with Find; Members does the same check but also
// hands back the values.
void CheckKeys(const JsonValue& j, const JsonPlace& place, std::initializer_list<std::string_view> allowed,
               std::string_view what) {
  for (const JsonValue& v : j) {
    if (std::find(allowed.begin(), allowed.end(), v.key()) == allowed.end())
      UnknownKey(v, place, {allowed.begin(), allowed.size()}, what);
  }
}

// The members of object `j` under the keys it may use, in `allowed` order (null when absent),
// found in one pass; any other key is refused as CheckKeys refuses it.
template <size_t N>
std::array<const JsonValue*, N> Members(const JsonValue& j, const JsonPlace& place,
                                        const std::array<std::string_view, N>& allowed,
                                        std::string_view what) {
  // Starts as all nulls, so a slot still null after the loop means the key was absent.
  std::array<const JsonValue*, N> found{};
  for (const JsonValue& v : j) {
    size_t i = 0;
    while (i < N && allowed[i] != v.key()) ++i;
    if (i == N) UnknownKey(v, place, allowed, what);
    found[i] = &v;
  }
  return found;
}

// ReadNode reads the values by position (0 is "name", 7 is "children"), so a change of order here
// needs the same change there.
constexpr std::array<std::string_view, 8> kObjectKeys{"name",   "id",        "tag",        "layer",
                                                      "active", "transform", "components", "children"};
// Entries 1 to 6 must stay in the order of the first six kObjectKeys, because ReadNode copies them
// as a block. "template" stays first and "overrides" last, where ReadNode picks them out as p[0]
// and p[7].
constexpr std::array<std::string_view, 8> kPlacedKeys{"template", "name",   "id",        "tag",
                                                      "layer",    "active", "transform", "overrides"};
// The order must match the names that ReadTransform unpacks; swapping two entries would still
// compile and read one value as the other.
constexpr std::array<std::string_view, 4> kTransformKeys{"position", "rotation", "euler", "scale"};
// Unpacked by position in ReadComponent, so the order matters here as well.
constexpr std::array<std::string_view, 4> kComponentKeys{"type", "id", "enabled", "fields"};

std::string_view TextAt(const JsonValue& j, const JsonPlace& place) {
  if (!j.IsString()) Fail(place, "expected a text, found " + JsonKindName(j));
  return j.Text();
}

bool BoolAt(const JsonValue& j, const JsonPlace& place) {
  if (!j.IsBool()) Fail(place, "expected true or false, found " + JsonKindName(j));
  return j.Bool();
}

// Accepts a layer name or its number. The range is tested on the 64-bit value before the cast:
// 4294967296 is refused here, while casting first could have turned it into layer 0.
int LayerAt(const JsonValue& j, const JsonPlace& place) {
  if (j.IsString()) {
    const int layer = LayerMask::NameToLayer(j.Text());
    if (layer < 0) Fail(place, "no layer is named '" + std::string(j.Text()) + "'");
    return layer;
  }
  if (j.IsInteger()) {
    const int64_t v = j.Int();
    if (v < 0 || v >= LayerMask::kLayerCount) Fail(place, "a layer is 0 to 31");
    return static_cast<int>(v);
  }
  Fail(place, "expected a layer name or number, found " + JsonKindName(j));
}

// The component index of a handle's JSON form (0 when it gives none).
int HandleIndex(const JsonValue& spec) {
  const JsonValue* index = spec.Find("index");
  return index ? static_cast<int>(index->Int()) : 0;
}

template <class T>
T ValueAt(const JsonValue& j, const JsonPlace& place) {
  // Decodes into a default-made value. The handle list is thrown away, so this suits only plain
  // types that hold no handles, such as the vectors and quaternions of a transform.
  T v{};
  std::vector<PendingHandle> none;
  Decode(j, &v, meta::TypeOf<T>(), place, none);
  return v;
}

// A handle met while checking, with where its JSON form is.
struct HandleUse {
  const HandleAttribute* handle;
  const JsonValue* spec;
  std::string where;
};

// The checking pass. It fills the Document in stages that depend on each other: nodes first, then
// ids, then handles. Errors inside a value are thrown with their place only; Impl::Read adds the
// file name.
class Reader {
 public:
  Reader(SceneFiles::Impl& impl, Document& doc) : impl_(impl), doc_(doc), types_(impl.owner.types()) {}

  void Run() {
    const JsonPlace top;
    const JsonValue& j = doc_.json.root();
    if (!j.IsObject()) Fail(top, "expected an object, found " + JsonKindName(j));
    const char* kind = doc_.isTemplate ? "Template" : "Scene";
    const JsonValue* k = j.Find("kind");
    // The kind must match the way the file was asked for, so a scene file cannot be loaded as a
    // template, nor a template file as a scene.
    if (!k || !k->IsString() || k->Text() != kind)
      Fail(top.Key("kind"), std::string("expected \"kind\": \"") + kind + "\"");
    if (doc_.isTemplate) {
      CheckKeys(j, top, {"kind", "root"}, "a template file");
      const JsonValue* root = j.Find("root");
      if (!root) Fail(top, "a template file needs a \"root\" object");
      doc_.roots.resize(1);
      ReadNode(*root, top.Key("root"), doc_.roots[0]);
      // Effective and NodeFits rely on this rule: the root of a template carries its own
      // components and children, not those of yet another template.
      if (doc_.roots[0].placed) Fail(top.Key("root"), "the root of a template cannot be a placed template");
      // An unnamed root takes the last part of the path, so "Props/Crate" gives "Crate".
      // Placements without a name then show this name too.
      if (!doc_.roots[0].hasName) doc_.roots[0].name = LastSegment(doc_.path);
    } else {
      CheckKeys(j, top, {"kind", "objects"}, "a scene file");
      const JsonValue* objects = j.Find("objects");
      if (!objects) Fail(top, "a scene file needs an \"objects\" array");
      if (!objects->IsArray()) Fail(top.Key("objects"), "expected an array, found " + JsonKindName(*objects));
      // Sized once before reading, so the references handed to ReadNode stay valid while it fills
      // the entries.
      doc_.roots.resize(objects->size());
      for (size_t i = 0; i < objects->size(); ++i)
        ReadNode((*objects)[i], top.Key("objects").Index(static_cast<int>(i)), doc_.roots[i]);
    }
    // Includes the objects of placed templates, so a file that places this one can add a single
    // number instead of walking the plan again.
    doc_.objectCount = count_;
    // ids, once the plan no longer moves
    for (size_t i = 0; i < doc_.roots.size(); ++i) {
      const JsonPlace list = top.Key(doc_.isTemplate ? "root" : "objects");
      const JsonPlace p = doc_.isTemplate ? list : list.Index(static_cast<int>(i));
      CollectIds(doc_.roots[i], doc_.isTemplate ? *j.Find("root") : (*j.Find("objects"))[i], p);
    }
    // Handles come last because one may name an id or a path of an object that stands further down
    // in the file.
    for (const HandleUse& h : handles_) CheckHandle(h);
  }

 private:
  void ReadNode(const JsonValue& j, const JsonPlace& place, NodePlan& node) {
    if (!j.IsObject()) Fail(place, "expected an object, found " + JsonKindName(j));
    // The limit itself is allowed and the next object is refused. The count runs over the whole
    // file, not per parent, and is tested before the node's children are read.
    if (++count_ > SceneFileLimits::kMaxObjects)
      Fail(place, "more than " + std::to_string(SceneFileLimits::kMaxObjects) + " objects");
    // name, id, tag, layer, active, transform, components, children; or for a placed
    // template the first six, the template and its overrides
    std::array<const JsonValue*, 8> m{};
    const JsonValue* placed = nullptr;
    const JsonValue* overrides = nullptr;
    if (j.Contains("template")) {
      const auto p = Members(j, place, kPlacedKeys, "a placed template");
      placed = p[0];
      // Moves "name" to "transform" into slots 0 to 5, so both kinds of node share the code below.
      // Slots 6 and 7 stay null, and a placed node returns before they are looked at.
      std::copy(p.begin() + 1, p.begin() + 7, m.begin());
      overrides = p[7];
    } else {
      m = Members(j, place, kObjectKeys, "an object");
    }
    if (const JsonValue* v = m[0]) {
      node.name = TextAt(*v, place.Key("name"));
      node.hasName = true;
    }
    if (const JsonValue* v = m[1]) node.id = TextAt(*v, place.Key("id"));
    if (const JsonValue* v = m[2]) node.tag = TextAt(*v, place.Key("tag"));
    if (const JsonValue* v = m[3]) node.layer = LayerAt(*v, place.Key("layer"));
    if (const JsonValue* v = m[4]) node.active = BoolAt(*v, place.Key("active"));
    if (const JsonValue* v = m[5]) ReadTransform(*v, place.Key("transform"), node);
    if (placed) {
      ReadPlacement(*placed, overrides, place, node);
      return;
    }
    if (const JsonValue* cs = m[6]) {
      const JsonPlace cp = place.Key("components");
      if (!cs->IsArray()) Fail(cp, "expected an array, found " + JsonKindName(*cs));
      node.components.resize(cs->size());
      for (size_t i = 0; i < cs->size(); ++i)
        ReadComponent((*cs)[i], cp.Index(static_cast<int>(i)), node.components[i]);
    }
    if (const JsonValue* ch = m[7]) {
      const JsonPlace cp = place.Key("children");
      if (!ch->IsArray()) Fail(cp, "expected an array, found " + JsonKindName(*ch));
      // Sized before the recursion, for each call writes into its own element. Growing the list
      // during the loop could move nodes that are already filled.
      node.children.resize(ch->size());
      for (size_t i = 0; i < ch->size(); ++i)
        ReadNode((*ch)[i], cp.Index(static_cast<int>(i)), node.children[i]);
    }
  }

  void ReadTransform(const JsonValue& j, const JsonPlace& place, NodePlan& node) {
    if (!j.IsObject()) Fail(place, "expected an object, found " + JsonKindName(j));
    const auto [position, rotation, euler, scale] = Members(j, place, kTransformKeys, "a transform");
    if (const JsonValue* v = position) node.position = ValueAt<Vector3>(*v, place.Key("position"));
    // Both keys set the same rotation, so giving both would leave it unclear which one counts.
    if (rotation && euler)
      Fail(place, "give the rotation either as \"rotation\" (a quaternion) or as \"euler\", not both");
    if (const JsonValue* v = rotation) {
      const Quaternion q = ValueAt<Quaternion>(*v, place.Key("rotation"));
      // Tests the squared length, so the smallest accepted length is about 1e-6; (0, 0, 0, 1)
      // gives 1 and passes. The test is written as "not greater" so that a NaN, which fails every
      // comparison, is refused too.
      if (!(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f))
        Fail(place.Key("rotation"), "a rotation quaternion cannot be zero");
      node.rotation = q;
    }
    // Euler angles are turned into a quaternion here, so the plan holds one form of rotation and
    // Maker need not know which key was used.
    if (const JsonValue* v = euler)
      node.rotation = Quaternion::Euler(ValueAt<Vector3>(*v, place.Key("euler")));
    if (const JsonValue* v = scale) node.scale = ValueAt<Vector3>(*v, place.Key("scale"));
  }

  void ReadComponent(const JsonValue& j, const JsonPlace& place, ComponentPlan& c) {
    if (!j.IsObject()) Fail(place, "expected an object, found " + JsonKindName(j));
    const auto [type, id, enabled, fields] = Members(j, place, kComponentKeys, "a component");
    if (!type) Fail(place, "a component needs a \"type\"");
    // The type has to be known first, because "enabled" and "fields" are checked against it,
    // whatever their order in the file.
    c.type = FindType(*type, place.Key("type"));
    if (const JsonValue* v = id) c.id = TextAt(*v, place.Key("id"));
    if (const JsonValue* v = enabled) c.enabled = ReadEnabled(*v, place.Key("enabled"), *c.type);
    if (const JsonValue* f = fields) ReadFields(*f, place.Key("fields"), *c.type, c.fields);
  }

  const ComponentType* FindType(const JsonValue& j, const JsonPlace& place) {
    const std::string_view name = TextAt(j, place);
    const ComponentType* t = types_.Find(name);
    if (!t) Fail(place, "unknown component type '" + std::string(name) + "'");
    return t;
  }

  bool ReadEnabled(const JsonValue& j, const JsonPlace& place, const ComponentType& type) {
    const bool enabled = BoolAt(j, place);
    // The type's prototype tells whether it is a Behaviour, without making a component. Only those
    // may be given false, and Fill relies on that when it casts the new component to turn it off.
    if (!enabled && !dynamic_cast<const Behaviour*>(&types_.Prototype(type)))
      Fail(place, "a " + type.name + " cannot be disabled");
    return enabled;
  }

  void ReadFields(const JsonValue& j, const JsonPlace& place, const ComponentType& type, FieldRange& out) {
    if (!j.IsObject()) Fail(place, "expected an object, found " + JsonKindName(j));
    // The fields of all components share one list in the Document, and a component keeps only its
    // range. With 10 entries already stored, a component with 3 fields gets first 10 and count 3.
    // This holds because nothing else adds to the list during the loop.
    out.first = static_cast<uint32_t>(doc_.fields.size());
    out.count = static_cast<uint32_t>(j.size());
    for (const JsonValue& v : j) {
      const JsonPlace fp = place.Key(v.key());
      const StoredFieldInfo* f = type.FindField(v.key());
      if (!f) Fail(fp, "unknown field '" + std::string(v.key()) + "' of " + type.name);
      // Checked without making anything (the load is refused before anything is made);
      // the build reads the value once, into the component. A field type without a
      // default cannot be made at all.
      if (!f->type->CanConstruct()) (void)Box::New(*f->type);
      const size_t first = found_.size();
      // A null destination means that the value is only checked. Handles found on the way are
      // moved to handles_, since their targets cannot be looked up until the whole file is read.
      Decode(v, nullptr, *f->type, fp, found_);
      for (size_t i = first; i < found_.size(); ++i)
        handles_.push_back({found_[i].handle, found_[i].spec, std::move(found_[i].where)});
      found_.resize(first);
      // Stores the JSON value's address, not a decoded value; SetFields decodes it again for each
      // object that is built.
      doc_.fields.emplace_back(f, &v);
    }
  }

  void ReadPlacement(const JsonValue& templatePath, const JsonValue* overrides, const JsonPlace& place,
                     NodePlan& node) {
    const JsonPlace tp = place.Key("template");
    node.templatePath = std::string(TextAt(templatePath, tp));
    // The stack holds the template files being read at this moment, so its size is the current
    // nesting. It is tested before the next file is opened.
    if (impl_.including.size() >= static_cast<size_t>(SceneFileLimits::kMaxTemplateNesting))
      Fail(tp,
           "templates placed more than " + std::to_string(SceneFileLimits::kMaxTemplateNesting) + " deep");
    // A C++ template has no plan, so overrides and handles could not be checked against its
    // objects.
    if (impl_.owner.world().templates().Contains(node.templatePath))
      Fail(tp, "'" + node.templatePath + "' is a C++ template: only template files can be placed");
    auto& stack = impl_.including;
    // Looks for the path among the templates being read, and also compares it with this file,
    // because a scene is not on that stack.
    if (std::find(stack.begin(), stack.end(), node.templatePath) != stack.end() ||
        node.templatePath == doc_.path) {
      std::string chain;
      for (const auto& s : stack) chain += s + " -> ";
      // A template being read is already the last entry of the stack, while a scene is not and is
      // added here. With A placing B and B placing A, the message shows "A -> B -> A".
      if (stack.empty() || stack.back() != doc_.path) chain += doc_.path + " -> ";
      Fail(tp, "the template includes itself (" + chain + node.templatePath + ")");
    }
    // Placements of the same path share one plan through the cache, so overrides are kept in the
    // placing node and the template's plan is not changed.
    node.placed = impl_.ReadTemplate(node.templatePath);
    // The template's objects are added to the placing node itself, which ReadNode has counted. Ten
    // placements of a template with 50 objects add 510.
    count_ += node.placed->objectCount;
    if (count_ > SceneFileLimits::kMaxObjects)
      Fail(place, "more than " + std::to_string(SceneFileLimits::kMaxObjects) + " objects");
    if (const JsonValue* os = overrides) {
      const JsonPlace op = place.Key("overrides");
      if (!os->IsArray()) Fail(op, "expected an array, found " + JsonKindName(*os));
      node.overrides.resize(os->size());
      for (size_t i = 0; i < os->size(); ++i)
        ReadOverride((*os)[i], op.Index(static_cast<int>(i)), node, node.overrides[i]);
    }
  }

  void ReadOverride(const JsonValue& j, const JsonPlace& place, const NodePlan& node, OverridePlan& o) {
    if (!j.IsObject()) Fail(place, "expected an object, found " + JsonKindName(j));
    CheckKeys(j, place, {"path", "component", "index", "enabled", "fields", "active", "tag", "layer"},
              "an override");
    if (const JsonValue* v = j.Find("path")) o.path = std::string(TextAt(*v, place.Key("path")));
    // The path starts below the root of the placed template, and an empty path means that root. It
    // can also lead into templates nested within it, since FindFrom looks through placements.
    const NodePlan* target = FindFrom(Effective(node), o.path);
    if (!target) Fail(place.Key("path"), "the template has no object at '" + o.path + "'");
    if (const JsonValue* v = j.Find("active")) o.active = BoolAt(*v, place.Key("active"));
    if (const JsonValue* v = j.Find("tag")) o.tag = std::string(TextAt(*v, place.Key("tag")));
    if (const JsonValue* v = j.Find("layer")) o.layer = LayerAt(*v, place.Key("layer"));
    const JsonValue* comp = j.Find("component");
    if (!comp) {
      // These three keys describe a component; without a type to apply them to they would be
      // silently lost, so they are refused.
      if (j.Contains("index") || j.Contains("enabled") || j.Contains("fields"))
        Fail(place, "\"index\", \"enabled\" and \"fields\" need a \"component\"");
      return;
    }
    o.type = FindType(*comp, place.Key("component"));
    if (const JsonValue* v = j.Find("index")) {
      // The upper bound is tested on the 64-bit value, so the cast to int below cannot change the
      // number.
      if (!v->IsInteger() || v->Int() < 0 || v->Int() > 100000)
        Fail(place.Key("index"), "expected a component index (0 or more)");
      o.index = static_cast<int>(v->Int());
    }
    // The index counts components of this one type from 0, so 1 is the second of them. Checking
    // against the plan means a stale override is refused before anything is built.
    if (!NthComponent(Effective(*target), *o.type, o.index))
      Fail(place.Key("component"), "the object at '" + o.path + "' has no " + o.type->name +
                                       (o.index ? " number " + std::to_string(o.index) : std::string()));
    if (const JsonValue* v = j.Find("enabled")) o.enabled = ReadEnabled(*v, place.Key("enabled"), *o.type);
    if (const JsonValue* f = j.Find("fields")) ReadFields(*f, place.Key("fields"), *o.type, o.fields);
  }

  // Walks the plan and its JSON side by side; the JSON is needed to reach the children. A placed
  // node has empty lists here, so ids inside a template stay private to that file and may be used
  // again in the file that places it.
  void CollectIds(const NodePlan& node, const JsonValue& j, const JsonPlace& place) {
    if (!node.id.empty()) AddId(node.id, {&node, nullptr}, place.Key("id"));
    for (size_t i = 0; i < node.components.size(); ++i) {
      const ComponentPlan& c = node.components[i];
      if (!c.id.empty())
        AddId(c.id, {&node, &c}, place.Key("components").Index(static_cast<int>(i)).Key("id"));
    }
    // Null when the key is absent, but then the node has no children either and the loop never
    // reads through it.
    const JsonValue* ch = j.Find("children");
    const JsonPlace chp = place.Key("children");
    for (size_t i = 0; i < node.children.size(); ++i)
      CollectIds(node.children[i], (*ch)[i], chp.Index(static_cast<int>(i)));
  }

  // Objects and components share one set of ids, so a component cannot repeat the id of an object
  // in the same file.
  void AddId(std::string_view id, IdTarget target, const JsonPlace& place) {
    if (!doc_.ids.emplace(id, target).second) Fail(place, "the id '" + std::string(id) + "' is used twice");
  }

 public:
  // A node by path below `from` ("" is `from` itself).
  static const NodePlan* FindFrom(const NodePlan& from, std::string_view path) {
    // Goes down one name at a time. For "Body/Arm" it finds "Body" among the children, then "Arm"
    // among those of "Body". Among siblings of the same name the first one is taken, with no
    // return to try the others.
    const NodePlan* at = &from;
    while (!path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view seg = path.substr(0, slash);
      const NodePlan* next = nullptr;
      for (const NodePlan& c : Effective(*at).children) {
        if (NodeName(c) == seg) {
          next = &c;
          break;
        }
      }
      if (!next) return nullptr;
      at = next;
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
  }

  static const ComponentPlan* NthComponent(const NodePlan& node, const ComponentType& type, int index) {
    for (const ComponentPlan& c : node.components) {
      // The index goes down only when the type matches, because the second test is skipped
      // otherwise. In a list of Light, Sound, Light, index 1 for Light passes over the first,
      // ignores Sound and returns the third entry.
      if (c.type == &type && index-- == 0) return &c;
    }
    return nullptr;
  }

 private:
  // In a template the path starts below the root, and an empty path is the root itself. In a scene
  // the first part names a root object, so an empty path finds nothing. FindLive follows the same
  // rule on the built objects.
  const NodePlan* FindPath(std::string_view path) const {
    if (doc_.isTemplate) return FindFrom(doc_.roots.front(), path);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const NodePlan& r : doc_.roots) {
      if (NodeName(r) == first)
        return slash == std::string_view::npos ? &r : FindFrom(r, path.substr(slash + 1));
    }
    return nullptr;
  }

  std::string TypeName(const HandleAttribute& h) const { return types_.NameOf(*h.type); }

  // Whether a handle of this type can hold the node (or one of its components).
  bool NodeFits(const HandleAttribute& h, const NodePlan& node) {
    if (h.takesObject) return true;
    // Each object has a transform, so a handle that accepts the plain one fits a node with no
    // components listed.
    if (h.accepts(&types_.TransformPrototype())) return true;
    for (const ComponentPlan& c : Effective(node).components) {
      if (h.accepts(&types_.Prototype(*c.type))) return true;
      // A component that needs a rectangle (a graphic, a canvas) gives its object one.
      if (const Transform* kind = types_.RequiredTransformPrototype(*c.type); kind && h.accepts(kind))
        return true;
    }
    return false;
  }

  // Tests a handle against the plan in the order ResolveHandles will use: template, asset, then id
  // or path with an optional component. A handle that could not be connected is thus reported with
  // its place in the file, before building starts.
  void CheckHandle(const HandleUse& use) {
    const JsonValue& j = *use.spec;
    const HandleAttribute& h = *use.handle;
    // Places inside the handle's JSON, for messages.
    auto fail = [&](std::string problem) -> void { throw ValueError{use.where, std::move(problem)}; };
    if (const JsonValue* t = j.Find("template")) {
      const std::string path(t->Text());
      if (h.target == HandleAttribute::Target::DataAsset)
        fail("a handle to a data asset cannot hold a template");
      World& world = impl_.owner.world();
      if (world.templates().Contains(path)) {
        // A template built in C++ has no plan to look at, so it is loaded and the real components
        // on its root are tested.
        Ref<SceneObject> root = world.LoadTemplate(path);
        if (!root) fail("the template '" + path + "' does not build");
        if (h.takesObject) return;
        for (Component* c : root->components())
          if (h.accepts(c)) return;
        fail("the template '" + path + "' has no " + TypeName(h) + " on its root");
      }
      // Tested first so that the message points at the handle in this file. Without it, Read would
      // report the absent file under its own name.
      if (!world.platform().resources().Exists(path)) fail("no template '" + path + "'");
      std::shared_ptr<const Document> t2 = impl_.ReadTemplate(path);
      if (!NodeFits(h, t2->roots.front()))
        fail("the template '" + path + "' has no " + TypeName(h) + " on its root");
      return;
    }
    if (const JsonValue* a = j.Find("asset")) {
      const std::string name(a->Text());
      if (h.target != HandleAttribute::Target::DataAsset && h.target != HandleAttribute::Target::Any)
        fail("a handle to a " + TypeName(h) + " cannot hold a data asset");
      World& world = impl_.owner.world();
      if (!world.DataAssetExists(name)) fail("no data asset '" + name + "'");
      // Loaded during the check because the asset's actual type is known only from the object
      // itself.
      Ref<DataAsset> asset = world.LoadDataAsset<DataAsset>(name);
      if (!h.accepts(asset.get())) fail("the data asset '" + name + "' is not a " + TypeName(h));
      return;
    }
    const NodePlan* node = nullptr;
    const ComponentPlan* comp = nullptr;
    if (const JsonValue* id = j.Find("id")) {
      auto it = doc_.ids.find(id->Text());
      if (it == doc_.ids.end())
        fail("no object or component of this file has the id '" + std::string(id->Text()) + "'");
      node = it->second.node;
      comp = it->second.component;
    } else {
      const std::string path(j.Find("path")->Text());
      node = FindPath(path);
      if (!node) fail("no object of this file is at the path '" + path + "'");
    }
    if (const JsonValue* c = j.Find("component")) {
      // An id may belong to a component, and then "component" would choose a second time.
      if (comp) fail("the id names a component already: leave out \"component\"");
      const ComponentType* type = types_.Find(c->Text());
      if (!type) fail("unknown component type '" + std::string(c->Text()) + "'");
      const int index = HandleIndex(j);
      comp = NthComponent(Effective(*node), *type, index);
      if (!comp)
        fail("the object has no " + type->name +
             (index ? " number " + std::to_string(index) : std::string()));
    }
    if (comp) {
      if (h.target == HandleAttribute::Target::SceneObject)
        fail("the handle holds an object, not a component");
      if (!h.accepts(&types_.Prototype(*comp->type)))
        fail("a " + comp->type->name + " is not a " + TypeName(h));
      return;
    }
    // No component was named, so one that fits is enough. FirstFitting later picks the first one
    // that the handle accepts.
    if (!NodeFits(h, *node)) fail("the object has no " + TypeName(h));
  }

  SceneFiles::Impl& impl_;
  Document& doc_;
  ComponentTypes& types_;
  std::vector<HandleUse> handles_;
  std::vector<PendingHandle> found_;  // scratch of ReadFields
  int count_ = 0;
};

// ---------------------------------------------------------------- building

class Maker {
 public:
  Maker(SceneFiles::Impl& impl, const Document& doc)
      : impl_(impl), doc_(doc), world_(impl.owner.world()), types_(impl.owner.types()) {}

  // All roots are made before handles are resolved, so a handle in the first object can point to
  // something in the last one.
  void Scene(SceneBuilder& scene) {
    scene_ = &scene;
    for (const NodePlan& r : doc_.roots) roots_.push_back(Make(r, nullptr));
    ResolveHandles();
  }

  // The caller has already made the root object, so it is named and filled here, not created. It
  // must be in roots_ before handles are resolved, because FindLive starts from it.
  void Template(SceneObject* root) {
    const NodePlan& node = doc_.roots.front();
    root->SetName(std::string(node.name));
    Fill(node, root);
    roots_.push_back(root);
    ResolveHandles();
  }

 private:
  SceneObject* Make(const NodePlan& node, SceneObject* parent) {
    if (node.placed) return Place(node, parent);
    // A node without a parent is made through the scene builder, one with a parent as that
    // object's child. Templates only make nodes below their root, so scene_ may stay null for
    // them.
    SceneObject* o = parent ? ObjectBuilder(parent).Child(std::string(node.name)).object()
                            : scene_->Object(std::string(node.name)).object();
    Fill(node, o);
    return o;
  }

  void Fill(const NodePlan& node, SceneObject* o) {
    Named(node, o);
    Common(node, o);
    for (const ComponentPlan& c : node.components) {
      Component* made = c.type->add(*o);
      if (!c.id.empty()) {
        // Only entries with an id are looked up again (by handles naming the id).
        components_[&c] = made;
        // The owner is recorded even when it has no id of its own: ResolveHandles looks it up for
        // a component's id too, and that lookup throws if the entry is missing.
        objects_[&node] = o;
        impl_.ids[made->instanceId()] = std::string(c.id);
      }
      if (c.enabled && !*c.enabled) static_cast<Behaviour*>(made)->SetEnabled(false);
      SetFields(c.fields, *made);
    }
    for (const NodePlan& child : node.children) Make(child, o);
  }

  void Named(const NodePlan& node, SceneObject* o) {
    if (node.id.empty()) return;
    objects_[&node] = o;
    impl_.ids[o->instanceId()] = std::string(node.id);
  }

  // Values the file leaves out are not touched. A new object keeps its defaults and a placed copy
  // keeps what its template gave it, so the same code serves both.
  void Common(const NodePlan& node, SceneObject* o) {
    if (node.tag) o->SetTag(std::string(*node.tag));
    if (node.layer) o->SetLayer(*node.layer);
    Transform* t = o->transform();
    if (node.position) t->SetLocalPosition(*node.position);
    if (node.rotation) t->SetLocalRotation(*node.rotation);
    if (node.scale) t->SetLocalScale(*node.scale);
    if (node.active) o->SetActive(*node.active);
  }

  SceneObject* Place(const NodePlan& node, SceneObject* parent) {
    Ref<SceneObject> original = world_.LoadTemplate(node.templatePath);
    if (!original) throw InvalidOperation("The template '" + node.templatePath + "' did not build.");
    Ref<SceneObject> copy = parent ? world_.Instantiate(original, parent->transform(), false)
                                   : scene_->Instantiate(original, nullptr);
    SceneObject* o = copy.get();
    // Set after copying, so the object bears the name that Reader used when it resolved paths,
    // whatever name the copy was given.
    o->SetName(std::string(NodeName(node)));
    Named(node, o);
    impl_.placements[o->instanceId()] = node.templatePath;
    Common(node, o);
    // Applied in file order, so if two entries set the same value on the same object, the later
    // one stays.
    for (const OverridePlan& ov : node.overrides) {
      SceneObject* target = o;
      if (!ov.path.empty()) {
        Transform* t = o->transform()->Find(ov.path);
        // Reader found this path in the plan, so ending up here means that the built copy differs
        // from what was checked.
        if (!t) throw InvalidOperation("A placed template lost the object at '" + ov.path + "'.");
        target = t->sceneObject();
      }
      if (ov.tag) target->SetTag(*ov.tag);
      if (ov.layer) target->SetLayer(*ov.layer);
      if (ov.active) target->SetActive(*ov.active);
      if (!ov.type) continue;
      Component* c = Nth(*target, *ov.type, ov.index);
      if (!c) throw InvalidOperation("A placed template lost a " + ov.type->name + ".");
      if (ov.enabled) static_cast<Behaviour*>(c)->SetEnabled(*ov.enabled);
      SetFields(ov.fields, *c);
    }
    return o;
  }

  Component* Nth(const SceneObject& o, const ComponentType& type, int index) {
    for (Component* c : o.components()) {
      // The live twin of Reader's NthComponent: it compares the exact registered type and counts
      // down only on a match, so a derived type registered on its own is not counted.
      if (types_.Find(*c) == &type && index-- == 0) return c;
    }
    return nullptr;
  }

  void SetFields(FieldRange fields, Component& c) {
    // Walks the component's part of the shared list: first 10 and count 3 gives entries 10, 11 and
    // 12.
    for (uint32_t i = fields.first; i < fields.first + fields.count; ++i) {
      const auto& [field, json] = doc_.fields[i];
      // This time the value is written into the component. Handles in it are added to handles_
      // instead, as their targets may not have been made yet.
      Decode(*json, field->address(c), *field->type, JsonPlace{}, handles_);
    }
  }

  SceneObject* FindLive(std::string_view path) const {
    if (doc_.isTemplate) {
      if (path.empty()) return roots_.front();
      Transform* t = roots_.front()->transform()->Find(path);
      return t ? t->sceneObject() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
      // The first root with this name decides the result: if the rest of the path is not below it,
      // later roots of the same name are not tried, just as in FindPath.
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->transform()->Find(path.substr(slash + 1));
      return t ? t->sceneObject() : nullptr;
    }
    return nullptr;
  }

  Object* FirstFitting(const HandleAttribute& h, SceneObject* o) const {
    // A handle that takes objects gets the object itself, even if one of its components would fit
    // as well.
    if (h.takesObject) return o;
    for (Component* c : o->components())
      if (h.accepts(c)) return c;
    return nullptr;
  }

  void ResolveHandles() {
    for (const PendingHandle& p : handles_) {
      const JsonValue& j = *p.spec;
      const HandleAttribute& h = *p.handle;
      Object* target = nullptr;
      if (const JsonValue* t = j.Find("template")) {
        Ref<SceneObject> root = world_.LoadTemplate(t->Text());
        if (root) target = FirstFitting(h, root.get());
      } else if (const JsonValue* a = j.Find("asset")) {
        target = world_.LoadDataAsset<DataAsset>(a->Text()).get();
      } else {
        SceneObject* o = nullptr;
        if (const JsonValue* id = j.Find("id")) {
          const IdTarget& it = doc_.ids.at(id->Text());
          // An id on a component gives the target directly, and the search below is then skipped.
          // An id on an object leaves the target null, so a component or the object is chosen
          // there.
          if (it.component) target = components_.at(it.component);
          o = objects_.at(it.node);
        } else {
          o = FindLive(j.Find("path")->Text());
        }
        if (!target && o) {
          if (const JsonValue* c = j.Find("component")) {
            const ComponentType* type = types_.Find(c->Text());
            const int index = HandleIndex(j);
            target = type ? Nth(*o, *type, index) : nullptr;
          } else {
            target = FirstFitting(h, o);
          }
        }
      }
      // Covers both a target that was not found and one that the handle refuses. Building stops
      // with an exception, so no handle is left unset unnoticed.
      if (!target || !h.set(p.ref, target))
        throw InvalidOperation("A handle of " + doc_.file + " at " + p.where + " did not resolve.");
    }
  }

  SceneFiles::Impl& impl_;
  const Document& doc_;
  World& world_;
  ComponentTypes& types_;
  SceneBuilder* scene_ = nullptr;
  std::vector<SceneObject*> roots_;
  // Keyed by the address of the plan node, which works because the Document is constant during the
  // build. Only nodes with an id, or with a component that has one, are entered.
  std::unordered_map<const NodePlan*, SceneObject*> objects_;
  std::unordered_map<const ComponentPlan*, Component*> components_;
  std::vector<PendingHandle> handles_;
};

}  // namespace
}  // namespace content

// ---------------------------------------------------------------- SceneFiles

using content::Document;

namespace {

void ParseText(std::string_view text, const std::string& file, content::JsonTree& tree) {
  // Tested before parsing, so an oversized text costs no parsing work.
  if (text.size() > SceneFileLimits::kMaxBytes)
    throw ContentError(file, "", "larger than " + std::to_string(SceneFileLimits::kMaxBytes) + " bytes");
  std::string error;
  if (tree.Parse(text, error, SceneFileLimits::kMaxDepth)) return;
  // Too deep is reported before bad syntax, wherever each is.
  content::CheckDepth(text, file);
  throw ContentError(file, "", "not valid JSON (" + error + ")");
}

// A resource's text as LoadText gives it (without a byte-order mark) but not copied out of
// the store: `text` views the returned asset, which the store no longer keeps.
std::shared_ptr<const TextAsset> TakeText(ResourceStore& store, std::string_view path,
                                          std::string_view& text) {
  std::shared_ptr<const TextAsset> asset = store.Load(path);
  // The store lets go of the text, but the shared pointer returned to the caller keeps the bytes
  // alive. The caller must hold it for as long as it reads the view.
  store.Unload(path);
  text = {};
  if (!asset) return nullptr;
  const std::vector<uint8_t>& bytes = asset->bytes();
  text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return asset;
}

// The scene names of the build list, in build-index order; throws ContentError.
std::vector<std::string> ReadBuildList(ResourceStore& store) {
  const std::string file = std::string(content::kBuildList) + ".json";
  std::string_view text;
  const std::shared_ptr<const TextAsset> asset = TakeText(store, content::kBuildList, text);
  // Having no build list is not an error; it means that no scenes are registered from files.
  if (!asset) return {};
  content::JsonTree tree;
  ParseText(text, file, tree);
  const content::JsonValue& j = tree.root();
  const content::JsonValue* scenes = j.Find("scenes");
  // The size test makes "scenes" the only key allowed, so a misspelt extra key is refused here as
  // well.
  if (!scenes || !scenes->IsArray() || j.size() != 1)
    throw ContentError(file, "", "expected {\"scenes\": [names]}");
  std::vector<std::string> names;
  const content::JsonValue& list = *scenes;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "/scenes/" + std::to_string(i);
    if (!list[i].IsString()) throw ContentError(file, where, "expected a scene name");
    std::string name(list[i].Text());
    if (std::find(names.begin(), names.end(), name) != names.end())
      throw ContentError(file, where, "the scene '" + name + "' is listed twice");
    // Only asks whether the file is there. Its contents are checked when the scene is loaded, or
    // by CheckAll.
    if (!store.Exists("Scenes/" + name))
      throw ContentError(file, where, "the scene '" + name + "' has no file Scenes/" + name + ".json");
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::shared_ptr<Document> SceneFiles::Impl::Read(std::string_view path, bool isTemplate) {
  auto doc = std::make_shared<Document>();
  doc->path = std::string(path);
  doc->file = doc->path + ".json";
  doc->isTemplate = isTemplate;
  ResourceStore& store = owner.world().platform().resources();
  std::string_view text;
  std::shared_ptr<const TextAsset> asset = TakeText(store, path, text);  // the plan is kept instead
  if (!asset) throw ContentError(doc->file, "", "no such file");
  ParseText(text, doc->file, doc->json);
  // Released before the Reader runs, because placed templates are read inside that call; otherwise
  // the bytes of each outer file would stay in memory along with the inner ones.
  asset.reset();
  try {
    content::Reader(*this, *doc).Run();
  } catch (const content::ValueError& e) {
    throw ContentError(doc->file, e.where, e.problem);
  } catch (const ContentError&) {
    throw;
  } catch (const Exception& e) {
    throw ContentError(doc->file, "", e.Message());
  }
  return doc;
}

// Scenes are not cached, so each call reads the file again and shows its current contents.
std::shared_ptr<const Document> SceneFiles::Impl::ReadScene(std::string_view name) {
  return Read("Scenes/" + std::string(name), false);
}

// Returns the cached plan or reads the file. The path is on the including stack only during the
// read, which is how ReadPlacement sees a template placed within itself. It is taken off on
// failure too, or later reads would be refused wrongly. A failed file is not cached and is tried
// again on the next call.
std::shared_ptr<const Document> SceneFiles::Impl::ReadTemplate(std::string_view path) {
  auto it = templates.find(std::string(path));
  if (it != templates.end()) return it->second;
  including.emplace_back(path);
  std::shared_ptr<const Document> doc;
  try {
    doc = Read(path, true);
  } catch (...) {
    including.pop_back();
    throw;
  }
  including.pop_back();
  templates[std::string(path)] = doc;
  return doc;
}

// With a scene builder the file is built as a scene and root is not used. Without one, root must
// be the object to fill as a template.
void SceneFiles::Impl::Build(const Document& doc, SceneBuilder* scene, SceneObject* root) {
  content::Maker maker(*this, doc);
  if (scene) {
    maker.Scene(*scene);
  } else {
    templateRoots[root->instanceId()] = doc.path;
    maker.Template(root);
  }
}

SceneFiles::SceneFiles(World& world) : world_(world), impl_(std::make_shared<Impl>(*this)) {
  // The callbacks hold a weak pointer so that they do not keep Impl alive when the registry or a
  // builder outlasts this object.
  std::weak_ptr<Impl> weak = impl_;
  world_.templates().SetSource([weak](std::string_view path) -> TemplateRegistry::Builder {
    std::shared_ptr<Impl> impl = weak.lock();
    // An empty builder tells the registry that this source has nothing for the path. A file with
    // errors gives the same answer, after its message is logged.
    if (!impl || !impl->owner.world().platform().resources().Exists(path)) return {};
    std::shared_ptr<const Document> doc;
    try {
      doc = impl->ReadTemplate(path);
    } catch (const ContentError& e) {
      Log::Error(e.Message());
      return {};
    }
    // The builder shares ownership of the plan, so it still works after CheckTemplate has dropped
    // that plan from the cache.
    return [weak, doc](ObjectBuilder& b) {
      if (std::shared_ptr<Impl> impl = weak.lock()) impl->Build(*doc, nullptr, b.object());
    };
  });
}

SceneFiles::~SceneFiles() { world_.templates().SetSource({}); }

SceneFiles& SceneFiles::Of(World& world) { return world.Service<SceneFiles>(); }

ComponentTypes& SceneFiles::types() const { return ComponentTypes::Of(world_); }

void SceneFiles::CheckScene(std::string_view name) { (void)impl_->ReadScene(name); }

void SceneFiles::CheckTemplate(std::string_view path) {
  // Dropped so that the file is really read again. Other entries remain, so templates placed in
  // this one may still come from the cache.
  impl_->templates.erase(std::string(path));
  (void)impl_->ReadTemplate(path);
}

// Carries on after a problem and returns false at the end, so one run logs as many errors as it
// can and the good scenes are still registered.
bool SceneFiles::Install() {
  ResourceStore& store = world_.platform().resources();
  bool ok = true;
  {
    std::vector<std::string> names;
    try {
      names = ReadBuildList(store);
    } catch (const ContentError& e) {
      Log::Error(e.Message());
      ok = false;
    }
    for (const std::string& name : names) {
      std::weak_ptr<Impl> weak = impl_;
      // The check keeps the plan it has read and the build step takes it, so a load that runs both
      // reads the file once.
      auto check = [weak, name] {
        std::shared_ptr<Impl> impl = weak.lock();
        if (!impl) return false;
        try {
          impl->pendingScenes[name] = impl->ReadScene(name);
          return true;
        } catch (const ContentError& e) {
          Log::Error(e.Message());
          return false;
        }
      };
      auto build = [weak, name](SceneBuilder& scene) {
        std::shared_ptr<Impl> impl = weak.lock();
        // The build step has no result to report failure with, as the check does, so it throws.
        if (!impl) throw InvalidOperation("The scene files of this world are gone.");
        std::shared_ptr<const Document> doc;
        auto it = impl->pendingScenes.find(name);
        if (it != impl->pendingScenes.end()) {
          doc = std::move(it->second);
          // The plan is used once and removed; the next load without a check reads the file again.
          impl->pendingScenes.erase(it);
        } else {
          doc = impl->ReadScene(name);
        }
        impl->Build(*doc, &scene, nullptr);
      };
      if (!world_.scenes().RegisterFile(name, std::move(check), std::move(build))) ok = false;
    }
  }
  for (const std::string& path : world_.templates().Paths()) {
    if (store.Exists(path)) {
      Log::Error("Template '" + path + "' has a C++ builder and a file " + path +
                 ".json: the builder is used (one source per template).");
      ok = false;
    }
  }
  return ok;
}

// Collects messages instead of stopping at the first, at most one per file, since reading a file
// ends at its first error.
std::vector<std::string> SceneFiles::CheckAll() {
  std::vector<std::string> errors;
  ResourceStore& store = world_.platform().resources();
  try {
    (void)ReadBuildList(store);
  } catch (const ContentError& e) {
    errors.push_back(e.Message());
  }
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(store.root(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), store.root(), ec);
    if (ec) continue;
    // Gives the path in the form the store uses: Props/Crate.json below the root becomes
    // "Props/Crate", with forward slashes on every platform.
    rel.replace_extension();
    files.push_back(rel.generic_string());
  }
  // Directory order differs between systems; sorting makes the list of errors come out the same
  // each time.
  std::sort(files.begin(), files.end());
  const std::string scenes = "Scenes/";
  for (const std::string& path : files) {
    if (path == content::kBuildList) continue;
    try {
      if (path.compare(0, scenes.size(), scenes) == 0) {
        // The prefix is cut off because ReadScene puts it back: "Scenes/Level1" is passed on as
        // "Level1".
        CheckScene(path.substr(scenes.size()));
        continue;
      }
      std::string_view text;
      std::shared_ptr<const TextAsset> asset = TakeText(store, path, text);
      if (!asset) throw ContentError(path + ".json", "", "the file cannot be read");
      content::JsonTree tree;
      ParseText(text, path + ".json", tree);
      const content::JsonValue* kind = tree.root().Find("kind");
      // JSON outside Scenes/ that is not marked as a template only has to be valid within the size
      // and depth limits, as its keys are not known here.
      if (kind && kind->IsString() && kind->Text() == "Template") CheckTemplate(path);
    } catch (const ContentError& e) {
      errors.push_back(e.Message());
    }
  }
  return errors;
}

// Gives the path for the root that Build filled from a template file, and an empty string for
// other objects. Copies have their own instance ids and are answered by PlacedFrom.
std::string SceneFiles::TemplatePathOf(const SceneObject& templateRoot) const {
  auto it = impl_->templateRoots.find(templateRoot.instanceId());
  return it == impl_->templateRoots.end() ? std::string() : it->second;
}

// Only copies made by Place are known here, so the answer is empty for a copy that game code makes
// itself.
std::string SceneFiles::PlacedFrom(const SceneObject& copyRoot) const {
  auto it = impl_->placements.find(copyRoot.instanceId());
  return it == impl_->placements.end() ? std::string() : it->second;
}

}  // namespace eng
