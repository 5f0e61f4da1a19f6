#pragma once
// A laser bolt: flies along its own right axis for at most 5 seconds and ends on its first
// contact that counts, damaging what it hits. The ship's bolts hurt creatures, destroyables and
// boss parts and never the ship; a cannon's bolt (canDamageDuze) hurts the ship as well.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class Ufo_Laser final : public eng::Behaviour {
 public:
  static constexpr float kLifetime = 5.f;
  // What a cannon bolt takes from the ship, whatever the upgrades.
  static constexpr float kDamageToDuze = -5.f;

  // Units per second along the bolt's own right axis.
  float speed = 2.f;
  bool canDamageDuze = false;
  // Triggers with these tags never end a bolt; bodies with them are not hit by the ship's bolts.
  std::vector<std::string> IgnoreCollision{"Detector", "GrabDetector", "DesertStorm"};
  ENG_STORED(Ufo_Laser, eng::Behaviour, speed, canDamageDuze, IgnoreCollision)

 protected:
  void OnStarted() override;
  void Tick() override;
  void OnOverlapBegin(const eng::Overlap2D& other) override;
  void OnHitBegin(const eng::Hit2D& hit) override;

 private:
  [[nodiscard]] bool Ignores(const std::string& tag) const;
  // The ship's own bolts pass through the ship, each other and the ignored tags.
  [[nodiscard]] bool IsFriendlyContact(const eng::Hit2D& hit) const;
  void Damage(const eng::Hit2D& hit) const;
};

}  // namespace game
