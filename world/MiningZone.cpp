/*
 * Keeps a level's ore list and counts, finds the spawn point among the zone's children and runs
 * the radar. VexaAwake publishes the zone as instance, sweeps once and then repeats by timer. The
 * list and counts are static, so they belong to the class and not to one zone.
 */
#include "world/MiningZone.h"

#include "core/VexaLogger.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

namespace game {

namespace {
constexpr float kRadarPeriod = 0.2f;
}

int32_t MiningZone::TotalOreCount() {
  // 0 means not taken yet, so the count freezes at the first read that finds ores: with three
  // added it gives 3, and a fourth added later leaves it at 3.
  if (_totalOreCount == 0) _totalOreCount = static_cast<int32_t>(_ores.size());
  return _totalOreCount;
}

void MiningZone::AddOre(eng::Transform* ore) { _ores.emplace_back(ore); }

int32_t MiningZone::GetTotalOres() const {
  eng::Transform* own = transform();
  int32_t count = 0;
  for (int i = 0; i < own->childCount(); ++i) {
    if (own->GetChild(i)->sceneObject()->CompareTag("Ore")) ++count;
  }
  return count;
}

eng::Vector3 MiningZone::GetSpawnPoint() const {
  eng::Vector3 point{};
  eng::Transform* own = transform();
  for (int i = 0; i < own->childCount(); ++i) {
    eng::Transform* child = own->GetChild(i);
    if (child->sceneObject()->CompareTag("SpawnPoint")) {
      point = child->position();
      break;
    }
  }
  VexaLogger::Log("van spawnpoint " +
                  eng::text::Format("({0:F2}, {1:F2}, {2:F2})", point.x, point.y, point.z));
  return point;
}

void MiningZone::Radar() { MineRadar(); }

void MiningZone::MineRadar() {
  for (const eng::Ref<eng::Transform>& ore : _ores) {
    if (!ore) continue;
    const eng::Ref<eng::MeshRenderer> renderer =
        ore->sceneObject()->GetComponentInChildren<eng::MeshRenderer>();
    (void)renderer;  // the indicators are not driven: the radar only looks
  }
}

void MiningZone::ResetForTests() {
  instance = nullptr;
  _ores.clear();
  _totalOreCount = 0;
  _collectedOreCount = 0;
}

void MiningZone::VexaAwake() {
  instance = eng::Ref<MiningZone>(this);
  Radar();
  // Radar is called by name, so the string must match the method registered with ENG_INVOKABLE.
  InvokeRepeating("Radar", kRadarPeriod, kRadarPeriod);
}

}  // namespace game
