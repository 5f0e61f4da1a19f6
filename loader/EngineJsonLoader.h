#pragma once
// EngineJsonLoader<T>: a loader of the same shape as Loader<T> whose data is the engine JSON
// utility's text of a plain record (its files are named "<T>_bs" like the byte loader's,
// though they hold JSON). T derives from EngineJsonLoader<T> and describes itself, marked
// IEngineJsonSerializable.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "core/FileHelper.h"
#include "core/IPreloadSingleton.h"
#include "core/TypeName.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/Resources.h"
#include "loader/LoaderFiles.h"
#include "vjson/EngineJsonSerializer.h"
#include "vjson/ISerializer.h"

namespace vexa {

template <class T>
class EngineJsonLoader : public IPreloadSingleton {
 public:
  static inline std::string LOADER_IDENTIFIER;
  static inline std::string SERIALIZED_FILE;
  static inline std::string SERIALIZED_FILENAME_WITHEXTENSION;
  static inline std::string SERIALIZED_RESOURCES_FILENAME;
  static inline std::string SERIALIZED_ASSET_FILENAME;
  static inline std::string SERIALIZED_PERSISTENT_FILENAME;
  static inline std::string SERIALIZED_PROJECT_FILENAME;
  static inline ISerializer* Serializer = nullptr;

  virtual ~EngineJsonLoader() = default;

  // The current instance; loads it on first use (errors pass to the caller).
  static const std::shared_ptr<T>& Instance() {
    EnsureStatics();
    if (instance) return instance;
    std::error_code ec;
    if (std::filesystem::exists(SERIALIZED_PERSISTENT_FILENAME, ec)) {
      const std::string text = FileHelper::ReadAllText(SERIALIZED_PERSISTENT_FILENAME);
      AssignInstance(std::make_shared<T>(eng::RecordJson::FromJson<T>(text)));
    } else {
      LoadFromResources(std::make_shared<T>());
    }
    return instance;
  }

  static void AssignInstance(std::shared_ptr<T> inst) {
    EnsureStatics();
    instance = std::move(inst);
  }

  static void LoadFromResources(std::shared_ptr<T> newObject) {
    EnsureStatics();
    std::shared_ptr<const eng::TextAsset> resource = eng::Resources::Load(SERIALIZED_RESOURCES_FILENAME);
    if (resource) newObject = std::make_shared<T>(eng::RecordJson::FromJson<T>(resource->text()));
    AssignInstance(std::move(newObject));
    if (resource) eng::Resources::Unload(SERIALIZED_RESOURCES_FILENAME);
  }

  // Writes the instance as indented text to the documents folder's copy and forgets it, so the
  // next Instance reads what was written. With no instance nothing is written: an empty copy
  // would make every later Instance fail.
  static void SavePersistentFile() {
    EnsureStatics();
    if (instance)
      (void)FileHelper::TryWriteAllText(SERIALIZED_PERSISTENT_FILENAME,
                                        eng::RecordJson::ToJson(*instance, true));
    AssignInstance(nullptr);
  }

  void Preload() override {}
  void AsyncPreload(const std::function<void()>& onfinish) override {
    if (onfinish) onfinish();
  }
  [[nodiscard]] std::string Name() const override { return "loading"; }
  [[nodiscard]] virtual bool InBuild() const { return true; }

  static void InitializeStaticVariables() {
    LoaderFiles f = LoaderFiles::For(detail::SimpleTypeNameOf<T>(), LOADER_IDENTIFIER, true);
    SERIALIZED_FILE = std::move(f.SERIALIZED_FILE);
    SERIALIZED_FILENAME_WITHEXTENSION = std::move(f.SERIALIZED_FILENAME_WITHEXTENSION);
    SERIALIZED_RESOURCES_FILENAME = std::move(f.SERIALIZED_RESOURCES_FILENAME);
    SERIALIZED_ASSET_FILENAME = std::move(f.SERIALIZED_ASSET_FILENAME);
    SERIALIZED_PERSISTENT_FILENAME = std::move(f.SERIALIZED_PERSISTENT_FILENAME);
    SERIALIZED_PROJECT_FILENAME = std::move(f.SERIALIZED_PROJECT_FILENAME);
  }

  // The static construction, once: identifier "_bs", the names, the engine JSON serializer.
  static void EnsureStatics() {
    if (staticsReady) return;
    staticsReady = true;
    LOADER_IDENTIFIER = "_bs";
    InitializeStaticVariables();
    Serializer = &EngineJsonSerializer::Instance();
  }
  static void ResetForTests() {
    instance.reset();
    staticsReady = false;
  }

 protected:
  EngineJsonLoader() = default;
  EngineJsonLoader(const EngineJsonLoader&) = default;
  EngineJsonLoader& operator=(const EngineJsonLoader&) = default;

 private:
  static inline std::shared_ptr<T> instance;
  static inline bool staticsReady = false;
};

}  // namespace vexa
