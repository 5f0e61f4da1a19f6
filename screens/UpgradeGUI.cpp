/*
 * Records both flags of each call and changes nothing else.
 */
#include "screens/UpgradeGUI.h"

namespace game {

void UpgradeGUI::SetupEndPanel(bool withHerp, bool withTabChange) {
  setupEndPanelCalls.push_back({withHerp, withTabChange});
}

}  // namespace game
