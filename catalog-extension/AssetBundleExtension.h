#pragma once
// Typed loading from an engine asset bundle.
#include <string_view>

#include "core/TypeName.h"
#include "engine/services/AssetBundle.h"

namespace vexa {

struct AssetBundleExtension {
  // The asset of that name and type; none when the bundle has none.
  template <class T>
  static eng::Ref<T> Load(const eng::AssetBundle& bundle, std::string_view name) {
    return bundle.LoadAsset<T>(name);
  }
  // The same, named after T's simple class name.
  template <class T>
  static eng::Ref<T> Load(const eng::AssetBundle& bundle) {
    return bundle.LoadAsset<T>(detail::SimpleTypeNameOf<T>());
  }
};

}  // namespace vexa
