#pragma once
// CatalogDataAsset<T>: base of a data asset that lives in the asset catalogue at T's registered
// full type name and is reached through one static instance per T once it has been preloaded.
// T is the concrete class itself and describes itself to the type registry.
#include <functional>
#include <string>

#include "catalog-extension/CatalogExtensions.h"
#include "catalog-extension/IAsyncPreload.h"
#include "catalog-extension/ICatalogLoadFinished.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/meta/TypeOf.h"
#include "engine/scene/DataAsset.h"
#include "engine/services/AssetCatalog.h"

namespace vexa {

template <class T>
class CatalogDataAsset : public eng::DataAsset, public IAsyncPreload, public ICatalogLoadFinished {
 public:
  // The loaded asset; before that, none after an error in the log.
  static eng::Ref<T> Instance() {
    if (!_instance) eng::Log::Error(Address() + " - Catalog Data Assets must preload!!!!");
    return _instance;
  }
  [[nodiscard]] static bool IsInitialized() { return static_cast<bool>(_instance); }

  // Loads the asset and keeps it (none after a failed load). An error on the way ends the task
  // and leaves the instance as it was.
  eng::Task<> Preload() override {
    auto handle = eng::AssetCatalog::Current().LoadAssetAsync<T>(Address());
    co_await CatalogExtensions::GetAwaiter(handle);
    _instance = handle.Result();
  }
  void Preload(const eng::Ref<eng::Object>& instance) override {
    if (!instance) {
      _instance = nullptr;
      return;
    }
    eng::Ref<T> typed = instance.As<T>();
    if (!typed) throw eng::InvalidCast();
    _instance = typed;
  }
  void OnLoadFinished() override {}

  // Loads the asset when there is none (or it was destroyed), blocking until the catalogue has
  // finished; then hands the instance to onFinish.
  static void Load(const std::function<void(eng::Ref<T>)>& onFinish = nullptr) {
    if (!_instance) {
      auto handle = eng::AssetCatalog::Current().LoadAssetAsync<T>(Address());
      _instance = handle.WaitForCompletion();
    }
    if (onFinish) onFinish(_instance);
  }

  // The catalogue address: T's full type name.
  [[nodiscard]] static std::string Address() { return eng::meta::TypeOf<T>().FullName(); }

  // Test reset: forgets the instance.
  static void ResetForTests() { _instance = nullptr; }

 protected:
  CatalogDataAsset() = default;

  static inline eng::Ref<T> _instance;
};

}  // namespace vexa
