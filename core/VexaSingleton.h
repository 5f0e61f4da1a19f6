#pragma once
// VexaSingleton<T>: one live component of class T. Instance() finds it in the loaded scenes
// (destroying the scene objects of further copies), or makes it from a resource template or on
// a new scene object named after T, as T's VexaSingletonAttribute says (see
// VexaSingletonAttribute.h). Once an instance exists, Instance() costs one existence test.
#include "core/ISingleton.h"
#include "core/TypeName.h"
#include "core/VexaLogger.h"
#include "core/VexaSingletonAttribute.h"
#include "core/VexaSingletonBehaviour.h"
#include "engine/scene/World.h"

namespace vexa {

template <class T>
class VexaSingleton : public VexaSingletonBehaviour, public ISingleton {
 public:
  // Deactivate the object when it starts (set by the scene builder).
  bool InactiveOnStart = false;
  // True after quit, after destruction of any copy and after SetActive(false); the pause state
  // after a pause change. Nothing reads it.
  static inline bool Disposed = false;

  // The live instance, found or made on demand; absent only when the attribute forbids making
  // one (or its template does not exist).
  static const eng::Ref<T>& Instance() {
    if (instance) return instance;
    return FindOrCreate();
  }
  // A live instance is stored; never creates one.
  [[nodiscard]] static bool Initialized() { return static_cast<bool>(instance); }
  static void Init() {
    if (!instance) (void)Instance();
  }
  void InitEditor() { instance = Instance(); }

  // Activates or deactivates the stored instance's object (whichever copy it is called on).
  void SetActive(bool active) {
    Instance()->cachedSceneObject()->SetActive(active);
    Disposed = !active;
  }

  void PreWarm() override { instance = eng::Ref<T>(dynamic_cast<T*>(this)); }

  ENG_STORED(VexaSingleton, VexaSingletonBehaviour, InactiveOnStart)

 protected:
  void VexaAwake() override {
    VexaSingletonBehaviour::VexaAwake();
    instance = eng::Ref<T>(dynamic_cast<T*>(this));
    if (instance) {
      templateLacksT = false;
      OnSingletonInitComplete();  // instance is this object
    }
  }
  void OnStarted() override {
    if (InactiveOnStart) SetActive(false);
  }
  void OnAppQuit() override { Disposed = true; }
  void OnAppPause(bool paused) override { Disposed = paused; }
  // Only the stored copy clears the instance: a destroyed duplicate leaves the survivor stored.
  void OnDestroyed() override {
    if (instance.get() == dynamic_cast<T*>(this)) instance = nullptr;
    Disposed = true;
  }

 private:
  friend T;

  static const eng::Ref<T>& FindOrCreate();

  static inline eng::Ref<T> instance;
  // The template was copied and held no T; cleared when a T is found in the scenes.
  static inline bool templateLacksT = false;
};

template <class T>
const eng::Ref<T>& VexaSingleton<T>::FindOrCreate() {
  constexpr bool hasAttribute = detail::HasSingletonAttribute<T>();
  constexpr VexaSingletonAttribute attribute = detail::SingletonAttributeOf<T>();
  const std::string& objectName = detail::SimpleTypeNameOf<T>();
  eng::World& world = eng::World::Require();

  const std::vector<eng::Ref<T>> found = world.FindObjectsOfType<T>();
  if (!found.empty()) {
    instance = found.front();
    templateLacksT = false;
    const eng::Transform* kept = instance->sceneObject()->transform();
    for (size_t i = 1; i < found.size(); ++i) {
      // A duplicate on the instance's own object (or on one holding it) goes alone: destroying
      // its object would take the instance with it.
      eng::Ref<eng::SceneObject> object = found[i]->sceneObject();
      if (kept->IsChildOf(object->transform()))
        eng::Object::Destroy(found[i]);
      else
        eng::Object::Destroy(object);
    }
  }
  constexpr bool fromTemplate = hasAttribute && attribute.LoadFromTemplate;
  constexpr bool mayCreate = !hasAttribute || !attribute.DontCreateNew;
  constexpr bool keep = hasAttribute && attribute.DontDestroyOnLoad;
  if (!instance) {
    if constexpr (fromTemplate) {
      const char* name = attribute.TemplateName;
      const std::string path = name && *name ? std::string(name) : objectName;
      // A template without a T is reported once and not copied again until a T exists: every
      // read would otherwise leave another useless copy in the scene.
      if (!templateLacksT) {
        if (eng::Ref<eng::SceneObject> made = world.InstantiateTemplate(path)) {
          instance = made->template GetComponent<T>();
          if (!instance) {
            templateLacksT = true;
            VexaLogger::LogError("The template " + path + " has no " + objectName + " component");
            eng::Object::Destroy(made);
          }
        }
      }
    } else if constexpr (mayCreate) {
      eng::Ref<eng::SceneObject> made = world.CreateObject(objectName);
      eng::Ref<T> component = made->template AddComponent<T>();
      instance = component;
    }
  }
  if constexpr (keep) {
    if (instance) instance->sceneObject()->KeepAcrossLoads();
  }
  return instance;
}

}  // namespace vexa
