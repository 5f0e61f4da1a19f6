// Writing live objects back to the scene and template file format (see SceneFiles.h).
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/SceneFiles.h"
#include "engine/content/SceneFilesImpl.h"
#include "engine/core/Log.h"
#include "engine/math/LayerMask.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/World.h"

namespace eng {
namespace content {
namespace {

// The rotation that counts as the default when there is no template to compare with.
const Quaternion kIdentity{0.f, 0.f, 0.f, 1.f};

// Exact comparison with no tolerance: a value that drifted by rounding counts as changed and is
// written, while 0 and -0 count as equal.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A named layer goes out by name and an unnamed one as its number; the file format takes either.
Json LayerJson(int layer) {
  std::string name = LayerMask::LayerToName(layer);
  if (!name.empty()) return name;
  return layer;
}

// The transform is left out because it has its own "transform" key. The order of the rest is kept,
// and Match and Overrides rely on it to pair components by position.
std::vector<Component*> Parts(const SceneObject& o) {
  std::vector<Component*> out;
  for (Component* c : o.components()) {
    if (c != o.transform()) out.push_back(c);
  }
  return out;
}

// Where handles point, seen from one file: its roots and how paths start.
struct Frame {
  bool isTemplate = false;
  // Borrowed pointers that must outlive the Writer. A template frame uses only the first one.
  std::vector<const SceneObject*> roots;
  // May give objects written as entries new ids when a path would be ambiguous.
  bool assignIds = false;
};

// Turns one Frame into file text. Run walks the roots through Node, which writes an object in full
// or, when it is still a recognisable template copy, as a Placement with Overrides. Both encode
// component values through Fields, whose handles come back to HandleJson. The sets of written
// objects and generated ids are never cleared, so an instance serves one Run.
class Writer {
 public:
  Writer(SceneFiles::Impl& impl, Frame frame)
      : impl_(impl), world_(impl.owner.world()), types_(impl.owner.types()), frame_(std::move(frame)) {}

  std::string Run() {
    // Pass one learns which objects are written as entries and which handles need ids;
    // pass two writes with every id known.
    Json doc;
    // The document is rebuilt each pass, but written_ and generated_ carry over. A handle that
    // follows its target gets the id generated in pass one, too late for the target's entry, which
    // pass two then writes with it. A handle that precedes its target finds it in written_ only in
    // pass two, and generates the id before that entry is reached.
    for (int pass = 0; pass < 2; ++pass) {
      doc = Json::object();
      doc["kind"] = frame_.isTemplate ? "Template" : "Scene";
      if (frame_.isTemplate) {
        doc["root"] = Node(*frame_.roots.front());
      } else {
        Json objects = Json::array();
        for (const SceneObject* r : frame_.roots) objects.push_back(Node(*r));
        doc["objects"] = std::move(objects);
      }
    }
    return FileText(doc);
  }

 private:
  // ---- entries

  Json Node(const SceneObject& o) {
    // Recorded before any field is encoded, so a handle inside this object's own subtree already
    // sees it as having an entry.
    written_.insert(&o);
    const std::string placedFrom = impl_.owner.PlacedFrom(o);
    if (!placedFrom.empty()) {
      // The reference keeps the template in hand while Match and Placement use it. If the shape no
      // longer matches, the half-filled map is dropped and the object is written in full below,
      // without its link to the template.
      Ref<SceneObject> t = world_.LoadTemplate(placedFrom);
      std::unordered_map<const Object*, const Object*> map;
      if (t && Match(*t, o, map)) return Placement(o, *t, placedFrom, map);
    }
    Json j = Json::object();
    j["name"] = o.name();
    if (auto id = IdOf(o)) j["id"] = *id;
    Props(j, o, nullptr);
    Json tr = TransformJson(*o.transform(), nullptr);
    if (!tr.empty()) j["transform"] = std::move(tr);
    Json comps = Json::array();
    for (Component* c : Parts(o)) {
      const ComponentType* type = types_.Find(*c);
      if (!type) {
        Warn("A component of '" + o.name() + "' has no registered type: it is not written.");
        continue;
      }
      Json cj = Json::object();
      cj["type"] = type->name;
      if (auto id = IdOf(*c)) cj["id"] = *id;
      // Only a Behaviour has an enabled state, and true is the default, so only false is written.
      if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled()) cj["enabled"] = false;
      Json fields = Fields(*c, *type, nullptr);
      if (!fields.empty()) cj["fields"] = std::move(fields);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : o.transform()->children()) children.push_back(Node(*child->sceneObject()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  }

  // tag, layer and active, against the defaults or against a template's object
  void Props(Json& j, const SceneObject& o, const SceneObject* base) {
    // With a base, the comparison is against the template's object, so a copy on layer 0 of a
    // template on layer 5 does get a "layer" key.
    const std::string defaultTag = base ? base->tag() : "Untagged";
    if (o.tag() != defaultTag) j["tag"] = o.tag();
    if (o.layer() != (base ? base->layer() : 0)) j["layer"] = LayerJson(o.layer());
    if (o.activeSelf() != (base ? base->activeSelf() : true)) j["active"] = o.activeSelf();
  }

  Json TransformJson(const Transform& t, const Transform* base) {
    // Stays empty when position, rotation and scale all equal the base or the defaults; callers
    // then leave out the "transform" key.
    Json j = Json::object();
    const auto& v3 = meta::TypeOf<Vector3>();
    const Vector3 p = t.localPosition();
    const Quaternion q = t.localRotation();
    const Vector3 s = t.localScale();
    if (!Same(p, base ? base->localPosition() : Vector3{})) j["position"] = Encode(&p, v3, {});
    if (!Same(q, base ? base->localRotation() : kIdentity))
      j["rotation"] = Encode(&q, meta::TypeOf<Quaternion>(), {});
    if (!Same(s, base ? base->localScale() : Vector3{1.f, 1.f, 1.f})) j["scale"] = Encode(&s, v3, {});
    return j;
  }

  HandleWriter FileHandles() {
    // The lambda captures this, so it must not outlive the Writer.
    return [this](Object* target, const HandleAttribute& h) { return HandleJson(target, h, frame_, true); };
  }

  // Stored fields that differ from the class's default (or, for an override, from `base`).
  Json Fields(const Component& c, const ComponentType& type, const Component* base,
              const std::unordered_map<const Object*, const Object*>* map = nullptr) {
    Json out = Json::object();
    const Component& proto = types_.Prototype(type);
    for (const StoredFieldInfo& f : type.fields) {
      void* at = f.address(const_cast<Component&>(c));
      // For an override, both values are encoded in the template's frame and compared as JSON. If
      // the copy's field points at the copy's own Arrow, map turns that into the template's Arrow,
      // both sides encode alike and no override is written. A base therefore needs a non-null map
      // and templateRoot_ set.
      if (base) {
        // Compare as the template sees it: handles into the copy stand for the template's.
        Frame tf{true, {templateRoot_}, false};
        // Neither assigns ids nor warns, so these trial encodings leave no trace in the output or
        // the log.
        const HandleWriter inTemplate = [&](Object* target, const HandleAttribute& h) {
          return HandleJson(target, h, tf, false);
        };
        const HandleWriter mapped = [&](Object* target, const HandleAttribute& h) {
          auto it = map->find(target);
          return HandleJson(const_cast<Object*>(it == map->end() ? target : it->second), h, tf, false);
        };
        const Json was = Encode(f.address(const_cast<Component&>(*base)), *f.type, inTemplate);
        if (Encode(at, *f.type, mapped) == was) continue;
      } else {
        const Json def = Encode(f.address(const_cast<Component&>(proto)), *f.type, {});
        Json now = Encode(at, *f.type, FileHandles());
        if (now == def) continue;
        out[f.name] = std::move(now);
        continue;
      }
      // The value is encoded again because the file needs handles relative to its own roots, not
      // to the template's.
      out[f.name] = Encode(at, *f.type, FileHandles());
    }
    return out;
  }

  // ---- placed templates

  // The copy still has the template's shape (names below the root, component types).
  static bool Match(const SceneObject& t, const SceneObject& o,
                    std::unordered_map<const Object*, const Object*>& map) {
    // Fills map from copy to template, for objects, transforms and components, while comparing
    // counts, exact runtime types and child names in order. The root's name is not compared, since
    // Placement can write a different one. On false the map is incomplete and must not be used.
    const auto tc = Parts(t);
    const auto oc = Parts(o);
    const auto& tk = t.transform()->children();
    const auto& ok = o.transform()->children();
    if (tc.size() != oc.size() || tk.size() != ok.size()) return false;
    map[&o] = &t;
    map[o.transform()] = t.transform();
    for (size_t i = 0; i < tc.size(); ++i) {
      const Component& a = *tc[i];
      const Component& b = *oc[i];
      if (typeid(a) != typeid(b)) return false;
      map[oc[i]] = tc[i];
    }
    for (size_t i = 0; i < tk.size(); ++i) {
      if (tk[i]->sceneObject()->name() != ok[i]->sceneObject()->name()) return false;
      if (!Match(*tk[i]->sceneObject(), *ok[i]->sceneObject(), map)) return false;
    }
    return true;
  }

  Json Placement(const SceneObject& o, const SceneObject& t, const std::string& path,
                 const std::unordered_map<const Object*, const Object*>& map) {
    Json j = Json::object();
    j["template"] = path;
    if (o.name() != t.name()) j["name"] = o.name();
    if (auto id = IdOf(o)) j["id"] = *id;
    Props(j, o, &t);
    Json tr = TransformJson(*o.transform(), t.transform());
    if (!tr.empty()) j["transform"] = std::move(tr);
    // Fields builds its comparison frame from templateRoot_, so it must be set before Overrides
    // runs.
    const SceneObject* savedRoot = templateRoot_;
    templateRoot_ = &t;
    Json overrides = Json::array();
    // The copy's root already has its tag, layer, active state and transform on the placement
    // entry itself; isRoot keeps them from being written again as an override.
    Overrides(o, t, "", overrides, map, true);
    templateRoot_ = savedRoot;
    if (!overrides.empty()) j["overrides"] = std::move(overrides);
    return j;
  }

  void Overrides(const SceneObject& o, const SceneObject& t, const std::string& path, Json& out,
                 const std::unordered_map<const Object*, const Object*>& map, bool isRoot) {
    // Walks copy and template in step, indexing the template's lists by the copy's positions
    // without checks, so it may run only after Match has returned true.
    if (!isRoot) {
      Json props = Json::object();
      Props(props, o, &t);
      // The override format has no key for a transform, so a move below the copy's root yields
      // just this warning; the object's other changes are still written.
      Json tr = TransformJson(*o.transform(), t.transform());
      if (!tr.empty())
        Warn("A moved object inside a placed template is written without its move: '" + path + "'.");
      if (!props.empty()) {
        Json e = Json::object();
        e["path"] = path;
        for (auto it = props.begin(); it != props.end(); ++it) e[it.key()] = it.value();
        out.push_back(std::move(e));
      }
    }
    const auto oc = Parts(o);
    const auto tc = Parts(t);
    std::unordered_map<const ComponentType*, int> seen;
    for (size_t i = 0; i < oc.size(); ++i) {
      const ComponentType* type = types_.Find(*oc[i]);
      if (!type) continue;
      // Counted for unchanged components too, so the index is the position among those of the same
      // type. If only the third Turret differs, its entry says index 2; index 0 is left out.
      const int index = seen[type]++;
      Json e = Json::object();
      e["path"] = path;
      e["component"] = type->name;
      if (index) e["index"] = index;
      auto* ob = dynamic_cast<const Behaviour*>(oc[i]);
      auto* tb = dynamic_cast<const Behaviour*>(tc[i]);
      // Compared with the template rather than with true, so an override can also switch a
      // component back on.
      if (ob && tb && ob->enabled() != tb->enabled()) e["enabled"] = ob->enabled();
      Json fields = Fields(*oc[i], *type, tc[i], &map);
      if (!fields.empty()) e["fields"] = std::move(fields);
      // A path and component name alone change nothing, so such an entry is dropped.
      if (e.contains("enabled") || e.contains("fields")) out.push_back(std::move(e));
    }
    const auto& ok = o.transform()->children();
    const auto& tk = t.transform()->children();
    for (size_t i = 0; i < ok.size(); ++i) {
      const SceneObject& oc2 = *ok[i]->sceneObject();
      // Paths start below the copy's root: its child gives "Arrow", and that child's child
      // "Arrow/Tip".
      Overrides(oc2, *tk[i]->sceneObject(), path.empty() ? oc2.name() : path + "/" + oc2.name(), out, map,
                false);
    }
  }

  // ---- handles

  std::optional<std::string> IdOf(const Object& o) const {
    // Ids held in impl_ win over those generated during this run, so an object that already has
    // one keeps it.
    auto it = impl_.ids.find(o.instanceId());
    if (it != impl_.ids.end()) return it->second;
    auto g = generated_.find(&o);
    if (g != generated_.end()) return g->second;
    return std::nullopt;
  }

  static const SceneObject* RootOf(const SceneObject* o) {
    while (o->transform()->parent()) o = o->transform()->parent()->sceneObject();
    return o;
  }

  // The path that a reader of this file resolves (first name match at each step).
  static std::string PathOf(const SceneObject& o, const Frame& f) {
    // The chain runs from the object up to its topmost parent and is read backwards. For Tip under
    // Cannon under Ship, a scene gives "Ship/Cannon/Tip" and a template rooted at Ship gives
    // "Cannon/Tip"; the template root itself gives "".
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &o; at;
         at = at->transform()->parent() ? at->transform()->parent()->sceneObject() : nullptr)
      chain.push_back(at);
    std::string out;
    // A template's paths start below its root; a scene's at its roots.
    const size_t top = f.isTemplate ? chain.size() - 1 : chain.size();
    for (size_t i = top; i-- > 0;) out += (out.empty() ? "" : "/") + chain[i]->name();
    return out;
  }

  static const SceneObject* Resolve(std::string_view path, const Frame& f) {
    // HandleJson uses this to test whether a path leads back to its target. In a scene the first
    // root with a matching name is final: if the rest of the path is not found under it, later
    // roots of that name are not tried and the result is null.
    const SceneObject* at = nullptr;
    if (f.isTemplate) {
      if (path.empty()) return f.roots.front();
      Transform* t = f.roots.front()->transform()->Find(path);
      return t ? t->sceneObject() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const SceneObject* r : f.roots) {
      if (r->name() != first) continue;
      at = r;
      break;
    }
    if (!at || slash == std::string_view::npos) return at;
    Transform* t = at->transform()->Find(path.substr(slash + 1));
    return t ? t->sceneObject() : nullptr;
  }

  Object* FirstFitting(const HandleAttribute& h, const SceneObject& o) const {
    // Picks what a handle means when its file form names only an object: the object itself, or its
    // first accepted component. Unlike Parts, this search includes the transform.
    if (h.takesObject) return const_cast<SceneObject*>(&o);
    for (Component* c : o.components())
      if (h.accepts(c)) return c;
    return nullptr;
  }

  Json HandleJson(Object* target, const HandleAttribute& h, const Frame& f, bool warn) {
    auto* asObject = dynamic_cast<SceneObject*>(target);
    auto* asComponent = dynamic_cast<Component*>(target);
    if (auto* asset = dynamic_cast<DataAsset*>(target)) {
      // The name alone is not enough: it must load this very asset, or the file would point to a
      // different one.
      if (world_.DataAssetExists(asset->name()) &&
          world_.LoadDataAsset<DataAsset>(asset->name()).get() == asset)
        return Json{{"asset", asset->name()}};
      return Lost(warn, "a data asset that has no registered name");
    }
    const SceneObject* owner = asObject ? asObject : asComponent ? asComponent->sceneObject() : nullptr;
    if (!owner) return Lost(warn, "an object of an unknown kind");
    // The root of a template other than the one being written is named by its template path. That
    // form has no room for a component, so the target must be the one FirstFitting would pick.
    if (owner->IsTemplate() && !owner->transform()->parent() &&
        (f.roots.empty() || std::find(f.roots.begin(), f.roots.end(), owner) == f.roots.end())) {
      const std::string path = TemplatePath(*owner);
      if (path.empty() || FirstFitting(h, *owner) != target) return Lost(warn, "a template of no known path");
      return Json{{"template", path}};
    }
    // Paths and ids reach only objects of the same file, so anything under another root becomes
    // null.
    const SceneObject* root = RootOf(owner);
    if (std::find(f.roots.begin(), f.roots.end(), root) == f.roots.end())
      return Lost(warn, "an object outside the file ('" + owner->name() + "')");
    Json j = Json::object();
    if (asComponent) {
      // A component's own id identifies it fully, so no object or index is added.
      if (auto id = IdOf(*asComponent)) {
        j["id"] = *id;
        return j;
      }
    }
    if (auto id = IdOf(*owner)) {
      j["id"] = *id;
    } else {
      std::string path = PathOf(*owner, f);
      // With two roots named "Enemy", the path "Enemy" finds the first, so a handle to the second
      // becomes {"id": "Enemy#1"}. An id is made only for an object with its own entry, as there
      // must be a place to write it.
      if (Resolve(path, f) != owner && f.assignIds && written_.count(owner)) {
        j["id"] = NewId(*owner);
      } else {
        j["path"] = std::move(path);
      }
    }
    // The component is spelled out only when the first fitting one is not the target. For the
    // second Turret of an object this adds component "Turret" and index 1, counting by registered
    // type in component order.
    if (asComponent && FirstFitting(h, *owner) != target) {
      const ComponentType* type = types_.Find(*asComponent);
      if (!type) return Lost(warn, "a component of an unregistered type");
      int index = 0;
      for (Component* c : owner->components()) {
        if (c == asComponent) break;
        if (types_.Find(*c) == type) ++index;
      }
      j["component"] = type->name;
      if (index) j["index"] = index;
    }
    return j;
  }

  std::string TemplatePath(const SceneObject& root) const {
    std::string path = impl_.owner.TemplatePathOf(root);
    if (!path.empty()) return path;
    // Templates not made from a file are found by loading each registered path until one yields
    // this root, so the cost grows with the number of templates.
    for (const std::string& p : world_.templates().Paths()) {
      if (world_.LoadTemplate(p).get() == &root) return p;
    }
    return {};
  }

  std::string NewId(const SceneObject& o) {
    std::set<std::string> taken;
    for (const auto& [obj, id] : generated_) taken.insert(id);
    // Tries "Enemy#1", "Enemy#2" and so on, skipping ids generated in this run and all those held
    // in impl_. Storing the result makes IdOf return it from then on, so an object gets one id
    // however many handles point to it.
    for (int n = 1;; ++n) {
      std::string id = o.name() + "#" + std::to_string(n);
      if (taken.count(id)) continue;
      bool inFile = false;
      for (const auto& [iid, fid] : impl_.ids) inFile = inFile || fid == id;
      if (inFile) continue;
      generated_[&o] = id;
      return id;
    }
  }

  Json Lost(bool warn, const std::string& what) {
    if (warn) Warn("A handle to " + what + " is written as null.");
    return nullptr;
  }

  void Warn(const std::string& text) {
    // Each text is logged once per Writer; otherwise the two passes would repeat every warning.
    if (warned_.insert(text).second) Log::Warning(text);
  }

  SceneFiles::Impl& impl_;
  World& world_;
  ComponentTypes& types_;
  Frame frame_;
  // Set only while Placement runs its overrides; null otherwise.
  const SceneObject* templateRoot_ = nullptr;
  std::unordered_set<const SceneObject*> written_;
  // Keyed by address, so the objects must stay alive and in place until Run returns.
  std::unordered_map<const Object*, std::string> generated_;
  std::set<std::string> warned_;
};

}  // namespace
}  // namespace content

// The pointers must be non-null, and the objects should have no parent: handles are checked
// against the topmost parent, so those into the subtree of a parented object would be written as
// null. An empty list gives an empty "objects" array.
std::string SceneFiles::WriteObjects(const std::vector<SceneObject*>& roots) {
  content::Frame f;
  f.isTemplate = false;
  f.assignIds = true;
  for (SceneObject* r : roots) f.roots.push_back(r);
  return content::Writer(*impl_, std::move(f)).Run();
}

std::string SceneFiles::WriteScene(const Scene& scene) {
  std::vector<SceneObject*> roots;
  // Root order matters beyond layout: among roots of the same name, a path finds the first.
  for (const Ref<SceneObject>& r : scene.GetRootObjects()) roots.push_back(r.get());
  return WriteObjects(roots);
}

// As with WriteObjects, the root should have no parent. Handles to the root itself get the empty
// path unless it has an id.
std::string SceneFiles::WriteTemplate(const SceneObject& root) {
  content::Frame f;
  f.isTemplate = true;
  f.assignIds = true;
  f.roots.push_back(&root);
  return content::Writer(*impl_, std::move(f)).Run();
}

}  // namespace eng
