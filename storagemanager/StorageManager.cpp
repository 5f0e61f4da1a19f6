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
#include "storagemanager/SerializerProvider.h"

namespace vexa {

namespace {

using TypeInfo = eng::meta::TypeInfo;

struct State {
  // Live objects by type, in the runtime dictionary's order. Boxes are held by pointer so the
  // objects handed out stay where they are.
  eng::Dictionary<const TypeInfo*, std::unique_ptr<eng::Box>> data;
  std::unordered_map<const TypeInfo*, ISerializer*> serializerByType;
  std::unordered_map<std::string, std::string> TypeToFileName;
  bool subscribed = false;
};

State& S() {
  static State state;
  return state;
}

std::unordered_map<const TypeInfo*, StorageManager::Hooks>& HookTable() {
  static std::unordered_map<const TypeInfo*, StorageManager::Hooks> table;
  return table;
}

std::vector<const TypeInfo*> LiveTypes() {
  std::vector<const TypeInfo*> keys;
  for (const auto& [type, box] : S().data) keys.push_back(type);
  return keys;
}

// A stored file that did not load and is not empty: keep the latest one beside it so a bad
// write or an old format does not cost the player their progress.
void KeepCorruptCopy(const std::string& file, const TypeInfo& t) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) return;
  const std::string copy = file + ".corrupt";
  try {
    const std::vector<uint8_t> bytes = FileHelper::ReadAllBytes(file);
    if (!FileHelper::TryWriteAllBytes(copy, bytes)) {
      VexaLogger::LogWarning("StorageManager: could not keep a copy of the unreadable file " + file +
                             "; a new " + t.FullName() + " is used.");
      return;
    }
  } catch (const std::exception& e) {
    VexaLogger::LogWarning("StorageManager: could not keep a copy of the unreadable file " + file + " (" +
                           e.what() + "); a new " + t.FullName() + " is used.");
    return;
  }
  VexaLogger::LogWarning("StorageManager: the stored file " + file + " could not be loaded; it is kept as " +
                         copy + " and a new " + t.FullName() + " is used.");
}

}  // namespace

void StorageManager::AddHooks(const TypeInfo& type, const Hooks& hooks) { HookTable()[&type] = hooks; }

const StorageManager::Hooks* StorageManager::HooksOf(const eng::Box& value) {
  if (!value) return nullptr;
  auto it = HookTable().find(value.Type());
  return it == HookTable().end() ? nullptr : &it->second;
}

void StorageManager::Init() {
  RoutineHandler::OnAppPauseEvent += &StorageManager::RoutineHandler_OnAppPauseEvent;
  S().subscribed = true;
}

void StorageManager::RoutineHandler_OnAppPauseEvent(bool pause) {
  if (!pause) return;
  // As SaveAll, but one type's failure neither stops the others nor reaches the event's other
  // handlers.
  if (S().data.Empty()) return;
  SaveTimeStamp = GetReadableTimeStamp();
  for (const TypeInfo* type : LiveTypes()) {
    try {
      if (!Save(*type, false))
        VexaLogger::LogWarning("StorageManager: saving " + type->FullName() + " failed.");
    } catch (const std::exception& e) {
      VexaLogger::LogException(e);
    } catch (...) {
      VexaLogger::LogError("StorageManager: saving " + type->FullName() + " failed.");
    }
  }
}

eng::Box& StorageManager::Data(const TypeInfo& type) {
  State& s = S();
  if (std::unique_ptr<eng::Box>* live = s.data.Find(&type)) return **live;
  auto box = std::make_unique<eng::Box>(Load(type));
  eng::Box& ref = *box;
  s.data.Set(&type, std::move(box));
  return ref;
}

void StorageManager::Set(const TypeInfo& type, eng::Box val, bool forceSave) {
  SaveTimeStamp = GetReadableTimeStamp();
  State& s = S();
  if (std::unique_ptr<eng::Box>* live = s.data.Find(&type)) {
    eng::Box& slot = **live;
    if (const Hooks* h = HooksOf(slot); h && h->onInvalidate) h->onInvalidate(slot.Data());
    slot = std::move(val);
    if (const Hooks* h = HooksOf(slot)) {
      if (h->onLoaded) h->onLoaded(slot.Data());
      if (h->onReBuild) h->onReBuild(slot.Data());
    }
  } else {
    s.data.Set(&type, std::make_unique<eng::Box>(std::move(val)));
  }
  if (forceSave) (void)Save(type, false);
}

bool StorageManager::Save(const TypeInfo& t, bool /*cloud*/) {
  eng::Box& obj = *S().data.At(&t);
  if (const Hooks* h = HooksOf(obj)) {
    if (h->setTimeStamp) h->setTimeStamp(obj.Data(), SaveTimeStamp);
    if (h->onSave) h->onSave(obj.Data());
  }
  ISerializer* serializer = GetSerializerForType(t);
  if (!serializer) return false;
  return serializer->Save(t, obj, GetFileName(t));
}

bool StorageManager::SaveAll() {
  if (S().data.Empty()) return true;
  SaveTimeStamp = GetReadableTimeStamp();
  bool all = true;
  for (const TypeInfo* type : LiveTypes()) {
    if (!Save(*type, false)) all = false;
  }
  return all;
}

void StorageManager::Clear(const TypeInfo& type) {
  Set(type, eng::Box(), true);
  S().data.Remove(&type);
}

void StorageManager::ClearAll() {
  for (const TypeInfo* type : LiveTypes()) {
    eng::Box& obj = *S().data.At(type);
    if (const Hooks* h = HooksOf(obj); h && h->onInvalidate) h->onInvalidate(obj.Data());
  }
  S().data.Clear();
}

bool StorageManager::HasLocalSave(const TypeInfo& t) {
  std::error_code ec;
  return std::filesystem::exists(GetFileName(t), ec);
}

std::string StorageManager::GetFileName(const TypeInfo& t) { return GetFileName(t.FullName()); }

std::string StorageManager::GetFileName(const std::string& typeName) {
  auto& cache = S().TypeToFileName;
  auto it = cache.find(typeName);
  if (it != cache.end()) return it->second;
  std::string path = PathHelper::Documents() + typeName;
  cache.emplace(typeName, path);
  return path;
}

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
  return list.back();
}

eng::Box StorageManager::Load(const TypeInfo& t) {
  const std::string file = GetFileName(t);
  eng::Box obj;
  bool loaded = false;
  if (ISerializer* serializer = GetSerializerForType(t)) {
    try {
      loaded = serializer->TryLoad(t, obj, file);
    } catch (const std::exception&) {
      loaded = false;  // a file the serializer chokes on is a file that did not load
    }
  }
  // A load whose result is none is no load: the store never holds a none it did not get from Set.
  if (loaded && obj) {
    Rebuild(obj);
    return obj;
  }
  KeepCorruptCopy(file, t);
  obj = NewClass(t);
  Rebuild(obj);
  return obj;
}

eng::Box StorageManager::NewClass(const TypeInfo& type) {
  eng::Box obj = eng::Box::New(type);
  if (const Hooks* h = HooksOf(obj); h && h->onCreateNew) h->onCreateNew(obj.Data());
  return obj;
}

void StorageManager::Rebuild(eng::Box& t) {
  if (const Hooks* h = HooksOf(t); h && h->onReBuild) h->onReBuild(t.Data());
  UpgradeClass(t);
}

void StorageManager::UpgradeClass(eng::Box& t) {
  if (const Hooks* h = HooksOf(t); h && h->onUpgrade) h->onUpgrade(t.Data());
}

std::string StorageManager::GetTimeStamp() { return DateHelper::GetRealTime(); }

std::string StorageManager::GetReadableTimeStamp() { return DateHelper::GetTimeStamp(); }

void StorageManager::ResetForTests() {
  State& s = S();
  if (s.subscribed) RoutineHandler::OnAppPauseEvent -= &StorageManager::RoutineHandler_OnAppPauseEvent;
  s.subscribed = false;
  s.data.Clear();
  s.serializerByType.clear();
  s.TypeToFileName.clear();
  SaveTimeStamp.reset();
}

}  // namespace vexa
