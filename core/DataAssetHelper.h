#pragma once
// Loading of data assets from the build's resources by name, or making a fresh one.
#include <string>

#include "core/TypeName.h"
#include "core/VexaLogger.h"
#include "engine/scene/World.h"

namespace vexa {

struct DataAssetHelper {
  // The resource `name` (T's simple class name when empty) of type T, else a new asset of T.
  template <class T>
  static eng::Ref<T> CreateOrLoadInstance(const std::string& name = {}) {
    const std::string& assetName = name.empty() ? detail::SimpleTypeNameOf<T>() : name;
    eng::World& world = eng::World::Require();
    if (eng::Ref<T> loaded = world.LoadDataAsset<T>(assetName)) return loaded;
    eng::Ref<T> made = world.CreateDataAsset<T>();
    if (made) {
      VexaLogger::Log("Creating Instance " + assetName + " DataAsset");
    }
    return made;
  }

  // Whether the resource `name` (default as above) of type T exists: an asset of another class
  // under that name does not count. The registry knows an asset's class only once it is made,
  // so this loads it, as the load that would follow does.
  template <class T>
  static bool EngineObjectExists(const std::string& name = {}) {
    const std::string& assetName = name.empty() ? detail::SimpleTypeNameOf<T>() : name;
    eng::World& world = eng::World::Require();
    return world.DataAssetExists(assetName) && static_cast<bool>(world.LoadDataAsset<T>(assetName));
  }
};

}  // namespace vexa
