/*
 * Keeps a registry of the component classes that content files can name, and looks entries up by
 * name or by C++ class. Register, in the header, builds an entry and hands it to Add, which admits
 * one entry per name and per class, so a lookup can stop at its first match. Prototypes are built
 * on first request and cached by class, with transform kinds in the same map. The constructor
 * registers the engine's own classes, so they are present before other code can add to the
 * registry.
 */
#include "engine/content/ComponentTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainPath2D.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/StandardInputModule.h"
#include "engine/ui/Text.h"

namespace eng {

// Names must match exactly. Base class fields stand first, so if a base and a derived class list
// the same name, the base's field is returned. The pointer goes into `fields` and lasts while that
// vector is unchanged.
const StoredFieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

namespace detail {

std::vector<std::string> SplitStoredNames(std::string_view names) {
  std::vector<std::string> out;
  size_t start = 0;
  // "speed, mass" has 11 characters: the comma at 5 gives "speed" and start 6, the rest is trimmed
  // to "mass", and start 12 ends the loop. Empty input runs once and adds nothing.
  while (start <= names.size()) {
    size_t end = names.find(',', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view n = names.substr(start, end - start);
    while (!n.empty() && (n.front() == ' ' || n.front() == '\t' || n.front() == '\n')) n.remove_prefix(1);
    while (!n.empty() && (n.back() == ' ' || n.back() == '\t' || n.back() == '\n')) n.remove_suffix(1);
    if (!n.empty()) out.emplace_back(n);
    start = end + 1;
  }
  return out;
}

}  // namespace detail

// The members are built before this body runs, so Add can already use them.
ComponentTypes::ComponentTypes() { RegisterEngineComponentTypes(*this); }
ComponentTypes::~ComponentTypes() = default;

ComponentTypes& ComponentTypes::Of(World& world) { return world.Service<ComponentTypes>(); }

void ComponentTypes::Add(ComponentType type) {
  if (type.name.empty()) throw ArgumentError("A component type needs a name.", "name");
  for (const auto& t : types_) {
    // Tested before the two clashes, which an exact repeat would otherwise trigger. The new entry
    // is dropped and the first stays in place.
    if (t.name == type.name && t.cppType == type.cppType) return;
    if (t.name == type.name)
      throw ArgumentError("The component type name '" + type.name + "' is already registered.", "name");
    if (t.cppType == type.cppType)
      throw ArgumentError("This component class is already registered as '" + t.name + "'.", "name");
  }
  types_.push_back(std::move(type));
}

const ComponentType* ComponentTypes::Find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const ComponentType* ComponentTypes::Find(const Component& component) const {
  // typeid of the reference gives the run-time class, so an unregistered subclass of a registered
  // class is not found.
  const std::type_index key(typeid(component));
  for (const auto& t : types_) {
    if (t.cppType == key) return &t;
  }
  return nullptr;
}

std::string ComponentTypes::NameOf(const std::type_info& type) const {
  const std::type_index key(type);
  for (const auto& t : types_) {
    if (t.cppType == key) return t.name;
  }
  if (key == std::type_index(typeid(SceneObject))) return "SceneObject";
  // Register refuses Transform and classes derived from it, so Transform is named here. A derived
  // kind falls through to the C++ name, whose form depends on the compiler.
  if (key == std::type_index(typeid(Transform))) return "Transform";
  return type.name();
}

const Component& ComponentTypes::Prototype(const ComponentType& type) {
  // operator[] adds an empty slot for a class not seen before. Map nodes do not move, so the
  // returned reference survives later additions.
  auto& p = prototypes_[type.cppType];
  if (!p) p.reset(type.make());
  return *p;
}

const Transform& ComponentTypes::TransformPrototype() {
  auto& p = prototypes_[std::type_index(typeid(Transform))];
  if (!p) p = std::make_unique<Transform>();
  // The cast holds because a transform's key is filled here or in RequiredTransformPrototype,
  // which shares this entry when the kind is Transform itself.
  return static_cast<const Transform&>(*p);
}

const Transform* ComponentTypes::RequiredTransformPrototype(const ComponentType& type) {
  // Register sets makeTransform and transformKind together, so this test also covers the key used
  // below.
  if (!type.makeTransform) return nullptr;
  auto& p = prototypes_[type.transformKind];
  if (!p) p.reset(type.makeTransform());
  return static_cast<const Transform*>(p.get());
}

// Each string is the name files must use, so renaming one breaks the files that hold it.
// Subclasses need their own line because lookup is by exact class.
void RegisterEngineComponentTypes(ComponentTypes& types) {
  types.Register<AudioListener>("AudioListener");
  // Cameras and sprite pictures (a level camera with its background).
  types.Register<Camera>("Camera");
  types.Register<SpriteRenderer>("SpriteRenderer");
  types.Register<LineRenderer>("LineRenderer");
  // The UI's canvases and groups, its event system and raycaster, the on-screen joysticks.
  types.Register<Canvas>("Canvas");
  types.Register<CanvasGroup>("CanvasGroup");
  types.Register<Image>("Image");
  types.Register<Text>("Text");
  types.Register<Button>("Button");
  types.Register<EventSystem>("EventSystem");
  types.Register<StandardInputModule>("StandardInputModule");
  types.Register<GraphicRaycaster>("GraphicRaycaster");
  types.Register<FixedJoystick>("FixedJoystick");
  types.Register<FloatingJoystick>("FloatingJoystick");
  types.Register<DynamicJoystick>("DynamicJoystick");
  // 2D bodies and colliders, clip animation, particles, mesh renderers, terrain paths and
  // text meshes (the level kit: ship, motherships, crystals, ores, terrain).
  types.Register<Rigidbody2D>("Rigidbody2D");
  types.Register<BoxCollider2D>("BoxCollider2D");
  types.Register<CircleCollider2D>("CircleCollider2D");
  types.Register<CapsuleCollider2D>("CapsuleCollider2D");
  types.Register<PolygonCollider2D>("PolygonCollider2D");
  types.Register<EdgeCollider2D>("EdgeCollider2D");
  types.Register<Animation>("Animation");
  types.Register<Animator>("Animator");
  types.Register<ParticleSystem>("ParticleSystem");
  types.Register<ParticleSystemRenderer>("ParticleSystemRenderer");
  types.Register<MeshRenderer>("MeshRenderer");
  types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  types.Register<TerrainPath2D>("TerrainPath2D");
  types.Register<TextMesh>("TextMesh");
  // A 3D body and colliders (the ship's parts that 3D triggers such as water and sonic fields meet).
  types.Register<Rigidbody>("Rigidbody");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<SphereCollider>("SphereCollider");
}

}  // namespace eng
