#pragma once
// StorageManager: the store of persistent objects. At most one live object per stored type,
// read from its own file in the documents folder on first use (a fresh object when there is no
// usable file), written back on request and whenever the application is paused.
//
// A stored type is a described record (eng::meta); its file is the documents folder + the
// type's registered full name, no extension. Live objects are shared: Data<T>() gives the store's
// current object, changed in place by its callers; a caller that keeps it after a Set or Clear
// keeps a live (no longer stored) object. The hooks (IOnCreateNew, IOnReBuild, IOnLoaded,
// IOnInvalidate, IOnSave, ISyncableObject, SyncableObject::OnUpgrade) are found from the
// object's type description, so typed and untyped forms run the same ones.
//
// Hook order: a fresh object sees OnCreateNew, OnReBuild, OnUpgrade; a loaded one OnReBuild,
// OnUpgrade; a replacing one (Set over a live object) OnInvalidate on the old, then OnLoaded and
// OnReBuild on the new.
//
// Files follow eng::DataFile's rule: a file that was read whole but does not parse is kept
// aside ("<file>.corrupt", later ones numbered) and a fresh object is used; a file that cannot
// be read (or not kept aside) is left as it is, a fresh object is used and that type is not
// saved over it for the rest of the run: each such save logs an error and returns false. A
// documents folder that cannot be used is an error at Init, and nothing is saved.
#include <cstdint>
#include <memory>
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

  // A live stored object, shared by the store and its callers; null is none.
  using Stored = std::shared_ptr<eng::Box>;

  // The live object (null for none), shared; loads T on first use. InvalidCast when the live
  // object is not a T.
  template <class T>
  static std::shared_ptr<T> Data() {
    Stored box = Data(eng::meta::TypeOf<T>());
    if (!box) return nullptr;
    T& value = box->As<T>();
    return std::shared_ptr<T>(std::move(box), &value);
  }
  static Stored Data(const TypeInfo& type);

  // Makes val the live object of T, then writes it when forceSave.
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, eng::Box>) static void Set(T val, bool forceSave = true) {
    Set(eng::meta::TypeOf<T>(), eng::Box(std::move(val)), forceSave);
  }
  // Sets none (the serializer's none form is written when forceSave).
  template <class T>
  static void Set(std::nullptr_t, bool forceSave = true) {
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

  // The file's object, else a fresh one (see the file rule above); its hooks have run.
  [[nodiscard]] static Stored Load(const TypeInfo& t);
  // A new object by t's parameterless constructor, then its OnCreateNew.
  [[nodiscard]] static Stored NewClass(const TypeInfo& type);
  // OnReBuild, then UpgradeClass.
  static void Rebuild(eng::Box& t);
  // OnUpgrade of a SyncableObject.
  static void UpgradeClass(eng::Box& t);

  // The current UTC time in ticks as decimal text.
  [[nodiscard]] static std::string GetTimeStamp();
  // The current UTC time as "yyyyMMddHHmmss".
  [[nodiscard]] static std::string GetReadableTimeStamp();

  // Test reset, as a new run: forgets live objects, caches, the stamp, the refused files and the
  // documents check, and leaves the pause event.
  static void ResetForTests();
};

}  // namespace vexa
