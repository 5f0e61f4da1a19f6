/*
 * Keeps one live object per described type and mirrors it to a file named after that type. Data
 * hands out the live object or, on first use, goes through Load, which falls back to a new object
 * when no stored one comes back. Set swaps the object and Save writes it, with optional hook
 * interfaces on the object called around these steps. The live objects, lookup caches and folder
 * check share one State; Set, SaveAll and the pause handler renew SaveTimeStamp, which Save then
 * uses.
 */
#include "storagemanager/StorageManager.h"

#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/DateHelper.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "core/RoutineHandler.h"
#include "core/VexaLogger.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFile.h"
#include "storagemanager/SerializerProvider.h"

namespace vexa {

namespace {

using TypeInfo = eng::meta::TypeInfo;
using Stored = StorageManager::Stored;

struct State {
  // Live objects by type, in the runtime dictionary's order.
  eng::Dictionary<const TypeInfo*, Stored> data;
  std::unordered_map<const TypeInfo*, ISerializer*> serializerByType;
  std::unordered_map<std::string, std::string> TypeToFileName;
  bool subscribed = false;
  // Why the documents folder cannot hold files, once checked (empty: usable).
  std::optional<std::string> documentsProblem;
  bool documentsChecked = false;
};

State& S() {
  static State state;
  return state;
}

// Copies the keys, so a hook that adds an entry during a loop over the types does not disturb the
// iteration.
std::vector<const TypeInfo*> LiveTypes() {
  std::vector<const TypeInfo*> keys;
  for (const auto& [type, obj] : S().data) keys.push_back(type);
  return keys;
}

// The hook interface I of a stored object, from its type's description.
template <class I>
I* Hook(eng::Box& obj) {
  // An empty box gives null, as does a null Stored in the overload below, so callers need to test
  // only the returned pointer.
  return obj ? obj.Type()->BaseAs<I>(obj.Data()) : nullptr;
}
template <class I>
I* Hook(const Stored& obj) {
  return obj ? Hook<I>(*obj) : nullptr;
}

std::string DocumentsFolder() { return eng::Application::persistentDataPath() + "/Documents/"; }

// Checks once per run that the documents folder is (or can be made) a folder; logs when not.
const std::optional<std::string>& DocumentsProblem() {
  State& s = S();
  if (s.documentsChecked) return s.documentsProblem;
  // Set before the attempt, so a failed check is not repeated and its error is logged once.
  s.documentsChecked = true;
  const std::string dir = DocumentsFolder();
  try {
    (void)PathHelper::Documents();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) s.documentsProblem = "it is not a folder";
  } catch (const std::exception& e) {
    s.documentsProblem = e.what();
  }
  if (s.documentsProblem)
    VexaLogger::LogError("StorageManager: the documents folder " + dir + " cannot be used (" +
                         *s.documentsProblem + "); nothing is saved in this run.");
  return s.documentsProblem;
}

}  // namespace

void StorageManager::Init() {
  (void)DocumentsProblem();
  RoutineHandler::OnAppPauseEvent += &StorageManager::RoutineHandler_OnAppPauseEvent;
  S().subscribed = true;
}

void StorageManager::RoutineHandler_OnAppPauseEvent(bool pause) {
  if (!pause) return;
  // As SaveAll, but one type's failure neither stops the others nor reaches the event's other
  // handlers. A failed write has logged itself.
  if (S().data.Empty()) return;
  SaveTimeStamp = GetReadableTimeStamp();
  for (const TypeInfo* type : LiveTypes()) {
    try {
      (void)Save(*type, false);
    } catch (const std::exception& e) {
      VexaLogger::LogException(e);
    } catch (...) {
      VexaLogger::LogError("StorageManager: saving " + type->FullName() + " failed.");
    }
  }
}

// The object enters the dictionary only after Load returns, so the hooks Load runs see no live
// entry for their type yet.
Stored StorageManager::Data(const TypeInfo& type) {
  State& s = S();
  if (Stored* live = s.data.Find(&type)) return *live;
  Stored obj = Load(type);
  s.data.Set(&type, obj);
  return obj;
}

// For a type with a live entry the order matters: the old object gets OnInvalidate while still in
// the store, and the new one is in place before its OnLoaded and OnReBuild. The first value for a
// type is entered without hooks. An empty val is stored as null, which has no hooks to call.
void StorageManager::Set(const TypeInfo& type, eng::Box val, bool forceSave) {
  SaveTimeStamp = GetReadableTimeStamp();
  State& s = S();
  // A new shared object: callers holding the old one keep it, the store holds this one.
  Stored next = val ? std::make_shared<eng::Box>(std::move(val)) : nullptr;
  if (Stored* live = s.data.Find(&type)) {
    if (auto* h = Hook<IOnInvalidate>(*live)) h->OnInvalidate();
    *live = next;
    if (auto* h = Hook<IOnLoaded>(next)) h->OnLoaded();
    if (auto* h = Hook<IOnReBuild>(next)) h->OnReBuild();
  } else {
    s.data.Set(&type, next);
  }
  if (forceSave) (void)Save(type, false);
}

// Uses SaveTimeStamp as it stands and does not renew it. The folder and file checks come before
// the hooks, so a save they turn down leaves the object unstamped.
bool StorageManager::Save(const TypeInfo& t, bool /*cloud*/) {
  const Stored obj = S().data.At(&t);
  const std::string file = GetFileName(t);
  if (const std::optional<std::string>& problem = DocumentsProblem()) {
    VexaLogger::LogError("StorageManager: " + t.FullName() +
                         " is not saved: the documents folder cannot be used (" + *problem + ").");
    return false;
  }
  if (std::optional<std::string> why = eng::DataFile::RefusedBecause(file)) {
    VexaLogger::LogError("StorageManager: " + t.FullName() + " is not saved over " + file + " (" + *why +
                         "); the file is kept as it is.");
    return false;
  }
  // Stamped first, so OnSave runs on an object that already carries the new time.
  if (auto* h = Hook<ISyncableObject>(obj)) h->SetTimeStamp(SaveTimeStamp);
  if (auto* h = Hook<IOnSave>(obj)) h->OnSave();
  ISerializer* serializer = GetSerializerForType(t);
  if (!serializer) {
    VexaLogger::LogError("StorageManager: no serializer takes " + t.FullName() + "; it is not saved.");
    return false;
  }
  // A null entry, as Clear sets it, reaches the serializer as an empty box.
  static const eng::Box none{};
  const bool written = serializer->Save(t, obj ? *obj : none, file);
  if (!written) VexaLogger::LogError("StorageManager: saving " + t.FullName() + " to " + file + " failed.");
  return written;
}

// A failed type turns the result false but the rest are still tried; an exception, unlike in the
// pause handler, ends the pass. With nothing live it returns true.
bool StorageManager::SaveAll() {
  if (S().data.Empty()) return true;
  SaveTimeStamp = GetReadableTimeStamp();
  bool all = true;
  for (const TypeInfo* type : LiveTypes()) {
    if (!Save(*type, false)) all = false;
  }
  return all;
}

// Saves the empty value first, then drops the entry, so the next Data call goes through Load
// instead of returning the stored null.
void StorageManager::Clear(const TypeInfo& type) {
  Set(type, eng::Box(), true);
  S().data.Remove(&type);
}

// Nothing is saved here: the live objects are dropped after their hooks, and the next Data call
// for a type loads it again.
void StorageManager::ClearAll() {
  for (const TypeInfo* type : LiveTypes()) {
    if (auto* h = Hook<IOnInvalidate>(S().data.At(type))) h->OnInvalidate();
  }
  S().data.Clear();
}

// With the error code overload, a file system error counts as no save instead of throwing.
bool StorageManager::HasLocalSave(const TypeInfo& t) {
  std::error_code ec;
  return std::filesystem::exists(GetFileName(t), ec);
}

std::string StorageManager::GetFileName(const TypeInfo& t) { return GetFileName(t.FullName()); }

// The type name is the whole file name: "Foo" gives the Documents folder plus "Foo", with no
// extension added.
std::string StorageManager::GetFileName(const std::string& typeName) {
  auto& cache = S().TypeToFileName;
  auto it = cache.find(typeName);
  if (it != cache.end()) return it->second;
  // The folder is made on the way; one that cannot be made is reported once, not raised.
  (void)DocumentsProblem();
  std::string path = DocumentsFolder() + typeName;
  cache.emplace(typeName, path);
  return path;
}

// The first serializer in list order that accepts the type wins. A null result is cached too, so a
// type that none takes is not tried again.
ISerializer* StorageManager::GetSerializerForType(const TypeInfo& t) {
  auto& cache = S().serializerByType;
  auto it = cache.find(&t);
  if (it != cache.end()) return it->second;
  ISerializer* chosen = nullptr;
  for (ISerializer* serializer : SerializerProvider::Serializers()) {
    if (serializer && serializer->IsSerializable(t)) {
      chosen = serializer;
      break;
    }
  }
  cache.emplace(&t, chosen);
  return chosen;
}

ISerializer* StorageManager::GetSerializerFromVersion(uint8_t versionNumber) {
  auto& list = SerializerProvider::Serializers();
  for (ISerializer* serializer : list) {
    if (serializer && serializer->VersionNumber() == versionNumber) return serializer;
  }
  // An unknown version number falls to the last entry, the byte format.
  return list.back();
}

// Without a serializer for the type no file is read. A new object gets OnCreateNew, then
// OnReBuild, then OnUpgrade; a loaded one gets only the last two.
Stored StorageManager::Load(const TypeInfo& t) {
  const std::string file = GetFileName(t);
  eng::Box obj;
  bool loaded = false;
  if (ISerializer* serializer = GetSerializerForType(t)) {
    try {
      // The serializer applies the file rule: a bad file is kept aside, an unreadable one refused.
      loaded = serializer->TryLoad(t, obj, file);
    } catch (const std::exception& e) {
      // Whether the file was read whole is unknown: it is left as it is.
      eng::DataFile::Refuse(file, e.what());
      VexaLogger::LogError("StorageManager: the stored file " + file + " could not be loaded (" + e.what() +
                           "); it is left as it is and will not be saved over in this run.");
      loaded = false;
    }
  }
  // A load whose result is none is no load: the store never holds a none it did not get from Set.
  if (loaded && obj) {
    Stored stored = std::make_shared<eng::Box>(std::move(obj));
    Rebuild(*stored);
    return stored;
  }
  Stored fresh = NewClass(t);
  Rebuild(*fresh);
  return fresh;
}

Stored StorageManager::NewClass(const TypeInfo& type) {
  Stored obj = std::make_shared<eng::Box>(eng::Box::New(type));
  if (auto* h = Hook<IOnCreateNew>(obj)) h->OnCreateNew();
  return obj;
}

void StorageManager::Rebuild(eng::Box& t) {
  if (auto* h = Hook<IOnReBuild>(t)) h->OnReBuild();
  UpgradeClass(t);
}

void StorageManager::UpgradeClass(eng::Box& t) {
  if (auto* h = Hook<SyncableObject>(t)) h->OnUpgrade();
}

std::string StorageManager::GetTimeStamp() { return DateHelper::GetRealTime(); }

std::string StorageManager::GetReadableTimeStamp() { return DateHelper::GetTimeStamp(); }

// Drops the live objects without calling OnInvalidate, and removes the pause handler only if Init
// added it.
void StorageManager::ResetForTests() {
  State& s = S();
  if (s.subscribed) RoutineHandler::OnAppPauseEvent -= &StorageManager::RoutineHandler_OnAppPauseEvent;
  s.subscribed = false;
  s.data.Clear();
  s.serializerByType.clear();
  s.TypeToFileName.clear();
  s.documentsProblem.reset();
  s.documentsChecked = false;
  SaveTimeStamp.reset();
  eng::DataFile::ResetForTests();
}

}  // namespace vexa
