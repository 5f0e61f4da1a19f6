#include "content/GameContent.h"

#include "engine/math/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/Material.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/World.h"
#include "game/GPTi18n.h"
#include "screens/AdMediationService.h"

namespace game {

const std::vector<std::string>& ShippedLevels() {
  static const std::vector<std::string> levels{"Tutorial_0", "Level_0", "Level_1"};
  return levels;
}

void RegisterProjectSettings() {
  eng::LayerMask::ResetLayerNames();  // 0 "Default", 2 "Ignore Raycast", 5 "UI"
  static const std::pair<int32_t, const char*> kLayers[] = {
      // Terrain that blocks the automatic aim's sight (with "Default": the mask 32777).
      {3, "Terrain"},
      {15, "TerrainFront"},
      // The game's fixed layers.
      {8, "Front"},
      {9, "Middle"},
      {10, "Ground"},
      {11, "Platform"},
      {12, "Enemy"},
      {13, "Duze"},
      {14, "OnlyMike"},
      // Layers the code names.
      {16, "RestrictedArea"},
      {17, "Mineral"},
      {18, "Energy"},
      {19, "Shield"},
      {20, "Repair"},
      {21, "SciencePoint"},
      {22, "Bullet"},
      {23, "Player"},
      {24, "Friend"},
      {25, "Beam"},
      {26, "Door"},
      {27, "GravityBeam"},
      // The ship's own bolts.
      {28, "Laser"},
  };
  for (const auto& [layer, name] : kLayers) eng::LayerMask::SetLayerName(layer, name);
  // Collision matrices: every layer pair collides, in 2D and 3D (the engine's default), but
  // creature bullets pass through friends (the cube-form ship's shed pieces), and the ship's bolts
  // pass through the ship and each other (a touch would push the ship and count as a
  // collision with it).
  eng::Physics2D::IgnoreLayerCollision(22, 24);
  eng::Physics2D::IgnoreLayerCollision(28, 23);
  eng::Physics2D::IgnoreLayerCollision(28, 28);
}

const std::vector<std::string>& ProjectTags() {
  static const std::vector<std::string> tags{
      "Untagged",         "MainCamera",   "DUZE",       "Joystick",  "ShootJoystick",
      "WeaponButton",     "GrabButton",   "Mothership", "Mineral",   "ExchangeableMineral",
      "InfectedWaspNest", "Enemy",        "Detector",   "Player",    "Scaler",
      "Gravity",          "EndGameEnemy", "Laser",      "Cell",      "Water",
      "SonicField",       "DesertStorm",  "Ore",        "SpawnPoint"};
  return tags;
}

void RegisterGameDataAssets(eng::DataAssetRegistry& registry) {
  // Ground and object surfaces: the ship's contact sounds go by these names.
  for (const char* surface :
       {"GasOnGround", "GasFlying", "GasTerrain", "RuinTerrain", "RuinOnGround", "RuinOnGroundVeg",
        "RuinFlying", "DesertOnGround", "DesertOnGroundVeg", "DesertFlying", "WaterFallOnGround",
        "WaterFallFlying", "VulcanOnGround", "VulcanFlying", "Electric", "Metallic"}) {
    registry.Register<eng::PhysicsMaterial2D>(surface, [](eng::PhysicsMaterial2D&) {});
  }
  // The laser's beam lines (their texture rolls along the beam) and the outline put on a beam's
  // target.
  registry.Register<eng::Material>("Materials/LaserBeam", [](eng::Material&) {});
  registry.Register<eng::Material>("Materials/LaserOutline", [](eng::Material& m) {
    m.DeclareColor("_OutlineColor", {1.f, 0.3f, 0.2f, 1.f});
  });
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
