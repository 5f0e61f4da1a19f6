#include "content/GameContent.h"

#include "engine/scene/DataAssetRegistry.h"
#include "game/GPTi18n.h"
#include "screens/AdMediationService.h"

namespace game {

const std::vector<std::string>& ShippedLevels() {
  static const std::vector<std::string> levels{"Tutorial_0", "Level_0", "Level_1"};
  return levels;
}

void RegisterGameDataAssets(eng::DataAssetRegistry& registry) {
  // Translators' notes on the speakers of the texts; the game reads none of them.
  registry.Register<GPTi18n::CharacterSheet>("GPTi18n/CharacterSheet", [](GPTi18n::CharacterSheet& sheet) {
    sheet.m_sheets = {{"Duze", "The saucer the player flies: curious, brave, a little cheeky."},
                      {"Mother", "The fathership's voice: calm, warm and patient."}};
  });
  // No ads network is configured: the app key stays empty and the default placements serve.
  registry.Register<AdMediationService>("AdMediationService", [](AdMediationService& service) {
    service.AndroidGameId.clear();
    service.Placements.clear();
  });
}

}  // namespace game
