#pragma once
// DataAssetBase<T>: the one data asset of T, loaded from the resources by T's name on first
// read, or made when there is none. A failed load is not retried.
#include "core/DataAssetHelper.h"
#include "engine/scene/DataAsset.h"

namespace vexa {

template <class T>
class DataAssetBase : public eng::DataAsset {
 public:
  static const eng::Ref<T>& Instance() {
    if (!hasInstance) {
      hasInstance = true;
      instance = DataAssetHelper::CreateOrLoadInstance<T>();
    }
    return instance;
  }
  // Stores the value without touching the load state.
  static void Instance(eng::Ref<T> value) { instance = std::move(value); }
  static void Preload() {
    if (!hasInstance) (void)Instance();
  }
  [[nodiscard]] static bool EngineObjectExists() { return DataAssetHelper::EngineObjectExists<T>(); }

  // Forgets the load, for a fresh world in tests.
  static void ResetForTests() {
    hasInstance = false;
    instance = nullptr;
  }

 protected:
  static inline eng::Ref<T> instance;

 private:
  static inline bool hasInstance = false;
};

}  // namespace vexa
