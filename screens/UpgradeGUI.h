#pragma once
// The hangar panel, as far as the in-level screens open it: the tab it opens on, where it was
// opened from, and the set-up call (kept in `setupEndPanelCalls` until the hangar is built).
#include <cstdint>
#include <vector>

#include "engine/meta/TypeOf.h"
#include "engine/scene/Behaviour.h"

namespace game {

class UpgradeGUI final : public eng::Behaviour {
 public:
  enum class UpgradeTabType : int32_t { NotSet = 0, Upgrade = 1, Shop = 2 };

  struct SetupEndPanelCall {
    bool withHerp = false;
    bool withTabChange = false;
    friend bool operator==(const SetupEndPanelCall&, const SetupEndPanelCall&) = default;
  };

  UpgradeTabType defaultTabType = UpgradeTabType::NotSet;
  // Opened inside a level from the pause screen or from the level-end menu.
  bool isFromPause = false;
  bool isFromLevelEnd = false;
  ENG_STORED(UpgradeGUI, eng::Behaviour, defaultTabType, isFromPause, isFromLevelEnd)

  // Prepares the panel for `defaultTabType`.
  void SetupEndPanel(bool withHerp, bool withTabChange);

  std::vector<SetupEndPanelCall> setupEndPanelCalls;
};

ENG_ENUM(UpgradeGUI::UpgradeTabType, "UpgradeGUI+UpgradeTabType", NotSet, Upgrade, Shop)

}  // namespace game
