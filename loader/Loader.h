#pragma once
// Loader<T>: base of a data class T (T derives from Loader<T>) that gives T one shared instance,
// read on first use from generated data: the documents folder's copy first, then the build
// resource "Generated/<T>_bs", else a new T. The file's bytes are decoded by `Serializer`.
//
// The static state exists once per T. It is set up on first use of the type (any static
// operation, or EnsureStatics): a class derived directly from Loader<T> provides
// `static void StaticConstructor()` that sets LOADER_IDENTIFIER and Serializer and calls
// InitializeStaticVariables(); ByteLoader<T> provides one for its classes.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileHelper.h"
#include "core/IPreloadSingleton.h"
#include "core/TypeName.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/TypeOf.h"
#include "engine/platform/Resources.h"
#include "loader/LoaderFiles.h"
#include "vjson/ISerializer.h"

namespace vexa {

template <class T>
class Loader : public IPreloadSingleton {
 public:
  static inline std::string LOADER_IDENTIFIER;
  static inline std::string SERIALIZED_FILE;
  static inline std::string SERIALIZED_FILENAME_WITHEXTENSION;
  static inline std::string SERIALIZED_RESOURCES_FILENAME;
  static inline std::string SERIALIZED_ASSET_FILENAME;
  static inline std::string SERIALIZED_PERSISTENT_FILENAME;
  static inline std::string SERIALIZED_PROJECT_FILENAME;
  static inline ISerializer* Serializer = nullptr;

  virtual ~Loader() = default;

  // The current instance; loads it on first use. Errors of reading or decoding pass to the
  // caller and leave the instance unset.
  static const std::shared_ptr<T>& Instance() {
    EnsureStatics();
    if (instance) return instance;
    auto newObject = std::make_shared<T>();
    std::error_code ec;
    if (std::filesystem::exists(SERIALIZED_PERSISTENT_FILENAME, ec)) {
      const std::vector<uint8_t> bytes = FileHelper::ReadAllBytes(SERIALIZED_PERSISTENT_FILENAME);
      AssignInstance(Decode(bytes, std::move(newObject)));
    } else {
      LoadFromResources(std::move(newObject));
    }
    return instance;
  }

  // Makes inst current and runs its OnAfterLoad.
  static void AssignInstance(std::shared_ptr<T> inst) {
    EnsureStatics();
    instance = std::move(inst);
    if (instance) instance->OnAfterLoad();
  }
  // Forgets the instance: the next Instance loads again.
  static void RecacheInstance() { AssignInstance(nullptr); }

  static void LoadFromResources(std::shared_ptr<T> newObject) {
    EnsureStatics();
    std::shared_ptr<const eng::TextAsset> resource = eng::Resources::Load(SERIALIZED_RESOURCES_FILENAME);
    if (resource) newObject = Decode(resource->bytes(), std::move(newObject));
    AssignInstance(std::move(newObject));
    if (resource) eng::Resources::Unload(SERIALIZED_RESOURCES_FILENAME);
  }

  // Makes o current; none forgets the instance; an object that is not a T is an InvalidCast.
  static void Set(const std::shared_ptr<Loader<T>>& o) {
    if (!o) {
      AssignInstance(nullptr);
      return;
    }
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(o);
    if (!typed) throw eng::InvalidCast();
    AssignInstance(std::move(typed));
  }

  // Writes the current instance to the documents folder's copy; the instance stays current.
  void SavePersistentFile() {
    EnsureStatics();
    eng::Box value = instance ? eng::Box(*instance) : eng::Box();
    (void)Serializer->Save(eng::meta::TypeOf<T>(), value, SERIALIZED_PERSISTENT_FILENAME);
  }

  void Preload() override {}
  void AsyncPreload(const std::function<void()>& onfinish) override {
    if (onfinish) onfinish();
  }
  [[nodiscard]] std::string Name() const override { return "loading"; }
  [[nodiscard]] virtual bool InBuild() const { return true; }
  virtual void OnAfterLoad() {}

  // The file names from LOADER_IDENTIFIER, in table order.
  static void InitializeStaticVariables() {
    LoaderFiles f = LoaderFiles::For(detail::SimpleTypeNameOf<T>(), LOADER_IDENTIFIER, false);
    SERIALIZED_FILE = std::move(f.SERIALIZED_FILE);
    SERIALIZED_FILENAME_WITHEXTENSION = std::move(f.SERIALIZED_FILENAME_WITHEXTENSION);
    SERIALIZED_RESOURCES_FILENAME = std::move(f.SERIALIZED_RESOURCES_FILENAME);
    SERIALIZED_ASSET_FILENAME = std::move(f.SERIALIZED_ASSET_FILENAME);
    SERIALIZED_PERSISTENT_FILENAME = std::move(f.SERIALIZED_PERSISTENT_FILENAME);
    SERIALIZED_PROJECT_FILENAME = std::move(f.SERIALIZED_PROJECT_FILENAME);
  }

  // Runs T's static construction once.
  static void EnsureStatics() {
    if (staticsReady) return;
    staticsReady = true;
    if constexpr (requires { T::StaticConstructor(); }) T::StaticConstructor();
  }
  // Test reset: forgets the instance and the file names (recomputed on next use).
  static void ResetForTests() {
    instance.reset();
    staticsReady = false;
  }

 protected:
  Loader() = default;
  Loader(const Loader&) = default;
  Loader& operator=(const Loader&) = default;

 private:
  static std::shared_ptr<T> Decode(std::span<const uint8_t> bytes, std::shared_ptr<T> start) {
    T result = Serializer->template DeserializeObject<T>(bytes, std::move(*start));
    return std::make_shared<T>(std::move(result));
  }

  static inline std::shared_ptr<T> instance;
  static inline bool staticsReady = false;
};

}  // namespace vexa
