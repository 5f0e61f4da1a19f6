#pragma once
// Generated lists of the game's data; the treasure icons' names are never filled.
#include <string>

#include "engine/containers/HashSet.h"

namespace game {

struct GeneratedGameData {
  [[nodiscard]] static eng::HashSet<std::string>& TreasureIconElementNames() {
    static eng::HashSet<std::string> names;
    return names;
  }
};

}  // namespace game
