#pragma once
// The level editor's generated settings, loaded through the engine-JSON loader; the level
// manager only touches it. It has no fields of its own.
#include "engine/meta/Describer.h"
#include "loader/EngineJsonLoader.h"
#include "vjson/IEngineJsonSerializable.h"

namespace game {

class EditorGameLevelSetting : public vexa::EngineJsonLoader<EditorGameLevelSetting> {
 public:
  static void DescribeType(eng::meta::Describer<EditorGameLevelSetting>& d) {
    d.Name("EditorGameLevelSetting").Attr(vexa::IEngineJsonSerializable{});
  }
};

}  // namespace game
