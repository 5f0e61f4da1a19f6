#pragma once
// The ore zone of a level: the ores it was given, how many were collected, its spawn point and
// an idle radar. The counts are static, as the level's result panel reads them without a zone.
#include <cstdint>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Ref.h"

namespace game {

class MiningZone final : public vexa::BaseBehaviour {
 public:
  // The zone of the current level; set when a zone is created.
  static inline eng::Ref<MiningZone> instance;

  // Radar indicators (set by the scene builder; the radar does not change them).
  std::vector<eng::Ref<eng::SceneObject>> Indicators;
  ENG_STORED(MiningZone, vexa::BaseBehaviour, Indicators)
  ENG_INVOKABLE(MiningZone, vexa::BaseBehaviour, Radar)

  // The ore count: the number of ores added, taken on the first read while still 0.
  [[nodiscard]] static int32_t TotalOreCount();
  [[nodiscard]] static int32_t CollectedOreCount() { return _collectedOreCount; }
  static void AddOreCount() { ++_collectedOreCount; }

  void AddOre(eng::Transform* ore);
  // Direct children tagged "Ore".
  [[nodiscard]] int32_t GetTotalOres() const;
  // World position of the first direct child tagged "SpawnPoint", the zero vector without one;
  // logged as "van spawnpoint " and the position.
  eng::Vector3 GetSpawnPoint() const;
  // Runs at creation and then every 0.2 s of scaled time.
  void Radar();
  // Looks at the ores that still exist and are not on screen; changes nothing.
  void MineRadar();

  static void ResetForTests();

 protected:
  void VexaAwake() override;

 private:
  static inline std::vector<eng::Ref<eng::Transform>> _ores;
  static inline int32_t _totalOreCount = 0;
  static inline int32_t _collectedOreCount = 0;
};

}  // namespace game
