/*
 * Fills a results panel whose text widgets may each be absent. Next and Result start disabled;
 * LevelCompleted writes the result first and then enables Next. Once Result is set, ShowResult
 * needs a live ship.
 */
#include "screens/EndGame.h"

#include "player/Duze.h"
#include "world/MiningZone.h"

namespace game {

void EndGame::OnCreated() {
  if (Next) Next->SetEnabled(false);
  if (Result) Result->SetEnabled(false);
}

void EndGame::SetText(const std::string& s) {
  if (Title) Title->SetText(s);
}

void EndGame::LevelCompleted() {
  ShowResult();
  if (Next) Next->SetEnabled(true);
}

void EndGame::ShowResult() {
  if (!Result) return;
  Result->SetEnabled(true);
  const int32_t ores = MiningZone::CollectedOreCount();
  const int32_t gas = Duze::Instance()->GetRemainedGasInPercent();
  const int32_t integrity = Duze::Instance()->GetRemainedIntegrityInPercent();
  // With 3 ores, 50% gas and 80% integrity: 3000 + 130 * 40 = 8200.
  const int32_t score = ores * 1000 + (gas + integrity) * 40;
  Result->SetText("Collected Ores: " + std::to_string(ores) + "/" +
                  std::to_string(MiningZone::TotalOreCount()) + "\nGas Remained: " + std::to_string(gas) +
                  "%\nIntegrity Remained: " + std::to_string(integrity) +
                  "%\nTotal Score: " + std::to_string(score));
}

}  // namespace game
