#pragma once
// Data assets by name (the asset's type name): a factory makes the asset the first time a
// world loads it. Filled by explicit registration functions, like scenes and templates.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace eng {

class DataAssetRegistry {
 public:
  using Factory = std::function<std::unique_ptr<DataAsset>()>;

  void Register(std::string name, Factory factory);
  // Registers a factory that default-constructs T and then runs `fill` on it.
  template <class T>
  void Register(std::string name, std::function<void(T&)> fill = {}) {
    Register(std::move(name), [fill = std::move(fill)]() -> std::unique_ptr<DataAsset> {
      auto asset = std::make_unique<T>();
      if (fill) fill(*asset);
      return asset;
    });
  }
  [[nodiscard]] bool Contains(std::string_view name) const;
  [[nodiscard]] const Factory* Find(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
