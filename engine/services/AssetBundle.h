#pragma once
// eng::AssetBundle: a named set of assets loaded together. Holds handles to world-owned
// assets; an asset is found by its name and type.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace eng {

class AssetBundle {
 public:
  explicit AssetBundle(std::string name = {}) : name_(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return name_; }

  // Adds an asset under its own name.
  void Add(Ref<Object> asset) { assets_.push_back(std::move(asset)); }

  // The first live asset of that name that is a T; absent when there is none.
  template <class T>
  [[nodiscard]] Ref<T> LoadAsset(std::string_view assetName) const {
    for (const auto& a : assets_) {
      if (!a || a->name() != assetName) continue;
      if (Ref<T> typed = a.template As<T>()) return typed;
    }
    return {};
  }
  [[nodiscard]] bool Contains(std::string_view assetName) const {
    for (const auto& a : assets_) {
      if (a && a->name() == assetName) return true;
    }
    return false;
  }
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& a : assets_) {
      if (a) names.push_back(a->name());
    }
    return names;
  }

 private:
  std::string name_;
  std::vector<Ref<Object>> assets_;
};

}  // namespace eng
