#pragma once
// StorageManager: the store of persistent objects. At most one live object per stored type,
// read from its own file in the documents folder on first use (a fresh object when there is no
// usable file), written back on request and whenever the application is paused.
//
// A stored type is a described record (eng::meta); its file is the documents folder + the
// type's registered full name, no extension. Live objects belong to the store; Data<T>() gives
// the live object to change in place (valid until the type is set, cleared or the store reset).
// The typed forms record the type's hooks (IOnCreateNew, IOnReBuild, IOnLoaded, IOnInvalidate,
// IOnSave, ISyncableObject, SyncableObject::OnUpgrade); the untyped forms call the hooks of
// types a typed form has met.
//
// Hook order: a fresh object sees OnCreateNew, OnReBuild, OnUpgrade; a loaded one OnReBuild,
// OnUpgrade; a replacing one (Set over a live object) OnInvalidate on the old, then OnLoaded and
// OnReBuild on the new. A non-empty file that fails to load is kept beside itself as
// "<file>.corrupt" (the latest such file), with a warning.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"
#include "storagemanager/IOnCreateNew.h"
#include "storagemanager/IOnInvalidate.h"
#include "storagemanager/IOnLoaded.h"
#include "storagemanager/IOnReBuild.h"
#include "storagemanager/IOnSave.h"
#include "storagemanager/ISyncableObject.h"
#include "storagemanager/SyncableObject.h"
#include "vjson/ISerializer.h"

namespace vexa {

class StorageManager {
 public:
  using TypeInfo = eng::meta::TypeInfo;

  // The stamp handed to stored objects when they are written ("yyyyMMddHHmmss", UTC); set by
  // Set, SaveAll and Save<T>. None at first.
  static inline std::optional<std::string> SaveTimeStamp;

  // Saves every live object when the application is paused (not on resume).
  static void Init();
  static void RoutineHandler_OnAppPauseEvent(bool pause);

  // The live object (nullptr for none); loads T on first use. InvalidCast when the live object
  // is not a T.
  template <class T>
  static T* Data() {
    RegisterType<T>();
    eng::Box& box = Data(eng::meta::TypeOf<T>());
    if (!box) return nullptr;
    return &box.As<T>();
  }
  static eng::Box& Data(const TypeInfo& type);

  // Makes val the live object of T, then writes it when forceSave.
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, eng::Box>) static void Set(T val, bool forceSave = true) {
    RegisterType<T>();
    Set(eng::meta::TypeOf<T>(), eng::Box(std::move(val)), forceSave);
  }
  // Sets none (the serializer's none form is written when forceSave).
  template <class T>
  static void Set(std::nullptr_t, bool forceSave = true) {
    RegisterType<T>();
    Set(eng::meta::TypeOf<T>(), eng::Box(), forceSave);
  }
  static void Set(const TypeInfo& type, eng::Box val, bool forceSave = true);

  // Stamps the save time, loads T when it is not live, writes it. The cloud flag has no effect.
  template <class T>
  static bool Save(bool cloud = true) {
    SaveTimeStamp = GetReadableTimeStamp();
    (void)Data<T>();
    return Save(eng::meta::TypeOf<T>(), cloud);
  }
  // Writes the live object of t; KeyNotFound when t is not live.
  static bool Save(const TypeInfo& t, bool cloud = true);
  // Writes every live object; true when every write succeeded. An error raised by one write
  // ends the walk and passes to the caller.
  static bool SaveAll();

  template <class T>
  static void Clear() {
    RegisterType<T>();
    Clear(eng::meta::TypeOf<T>());
  }
  // Invalidates the live object, writes the none form (an empty JSON file), forgets the type.
  static void Clear(const TypeInfo& type);
  // Invalidates every live object and forgets them; files stay.
  static void ClearAll();

  template <class T>
  [[nodiscard]] static bool HasLocalSave() {
    return HasLocalSave(eng::meta::TypeOf<T>());
  }
  [[nodiscard]] static bool HasLocalSave(const TypeInfo& t);

  [[nodiscard]] static std::string GetFileName(const TypeInfo& t);
  // The documents folder + typeName (the folder is made when missing); cached.
  [[nodiscard]] static std::string GetFileName(const std::string& typeName);
  // The first serializer that takes t (cached; null when none does).
  [[nodiscard]] static ISerializer* GetSerializerForType(const TypeInfo& t);
  // The serializer of that number, else the last one of the list.
  [[nodiscard]] static ISerializer* GetSerializerFromVersion(uint8_t versionNumber);

  [[nodiscard]] static eng::Box Load(const TypeInfo& t);
  // A new object by t's parameterless constructor, then its OnCreateNew.
  [[nodiscard]] static eng::Box NewClass(const TypeInfo& type);
  // OnReBuild, then UpgradeClass.
  static void Rebuild(eng::Box& t);
  // OnUpgrade of a SyncableObject.
  static void UpgradeClass(eng::Box& t);

  // The current UTC time in ticks as decimal text.
  [[nodiscard]] static std::string GetTimeStamp();
  // The current UTC time as "yyyyMMddHHmmss".
  [[nodiscard]] static std::string GetReadableTimeStamp();

  // Records T's hooks (the typed forms do this).
  template <class T>
  static void RegisterType();

  // Test reset: forgets live objects, caches and the stamp, and leaves the pause event.
  static void ResetForTests();

  struct Hooks {
    void (*onCreateNew)(void*) = nullptr;
    void (*onReBuild)(void*) = nullptr;
    void (*onLoaded)(void*) = nullptr;
    void (*onInvalidate)(void*) = nullptr;
    void (*onSave)(void*) = nullptr;
    void (*onUpgrade)(void*) = nullptr;
    void (*setTimeStamp)(void*, const std::optional<std::string>&) = nullptr;
  };

 private:
  static void AddHooks(const TypeInfo& type, const Hooks& hooks);
  [[nodiscard]] static const Hooks* HooksOf(const eng::Box& value);
};

template <class T>
void StorageManager::RegisterType() {
  static const bool registered = [] {
    Hooks h;
    if constexpr (std::is_base_of_v<IOnCreateNew, T>)
      h.onCreateNew = [](void* p) { static_cast<T*>(p)->OnCreateNew(); };
    if constexpr (std::is_base_of_v<IOnReBuild, T>)
      h.onReBuild = [](void* p) { static_cast<T*>(p)->OnReBuild(); };
    if constexpr (std::is_base_of_v<IOnLoaded, T>)
      h.onLoaded = [](void* p) { static_cast<T*>(p)->OnLoaded(); };
    if constexpr (std::is_base_of_v<IOnInvalidate, T>)
      h.onInvalidate = [](void* p) { static_cast<T*>(p)->OnInvalidate(); };
    if constexpr (std::is_base_of_v<IOnSave, T>) h.onSave = [](void* p) { static_cast<T*>(p)->OnSave(); };
    if constexpr (std::is_base_of_v<SyncableObject, T>)
      h.onUpgrade = [](void* p) { static_cast<T*>(p)->OnUpgrade(); };
    if constexpr (std::is_base_of_v<ISyncableObject, T>) {
      h.setTimeStamp = [](void* p, const std::optional<std::string>& stamp) {
        static_cast<T*>(p)->SetTimeStamp(stamp);
      };
    }
    AddHooks(eng::meta::TypeOf<T>(), h);
    return true;
  }();
  (void)registered;
}

}  // namespace vexa
