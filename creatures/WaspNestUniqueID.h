#pragma once
// A wasp nest's saved-state identifier ("<prefix>_<level>_wn_<n>"), given by the level manager
// at every level start.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class WaspNestUniqueID final : public eng::Behaviour {
 public:
  std::string _uniqueID;
  ENG_STORED(WaspNestUniqueID, eng::Behaviour, _uniqueID)
};

}  // namespace game
