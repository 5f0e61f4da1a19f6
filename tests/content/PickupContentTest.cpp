// The pickups the ship collects and the level objects that drop them are shipped complete: each
// pickup template on its layer with a capsule, every surface material of the levels known to the
// ship's contact sounds, the ship's thought bubble and 3D parts in its template.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Content.h"
#include "content/GameContent.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/testing/TestWorld.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/VariableDataController.h"
#include "player/BubbleController.h"
#include "player/Duze.h"
#include "player/TransformOnContactController.h"
#include "screens/AutoUseConsumable.h"
#include "world/PickupDropController.h"
#include "world/SciencePointValue.h"
#include "world/UniqueID.h"

namespace {

// The surface names of the ship's collision-sound table.
const std::set<std::string> kSurfaceTable{
    "GasOnGround",       "GasFlying",       "GasTerrain",        "RuinTerrain",
    "RuinOnGround",      "RuinOnGroundVeg", "RuinFlying",        "DesertOnGround",
    "DesertOnGroundVeg", "DesertFlying",    "WaterFallOnGround", "WaterFallFlying",
    "VulcanOnGround",    "VulcanFlying",    "Electric",          "Metallic"};
// Materials meant for the table's "any other name" row (the plain hit sound).
const std::set<std::string> kOtherSurfaces{};

// The ship and the two data controllers keep static state, which is cleared on both sides of each
// test so that no test depends on the order they run in.
class PickupContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::Duze::ResetForTests();
    game::DuzeDataController::ResetForTests();
    game::VariableDataController::ResetForTests();
    ASSERT_TRUE(duze::InstallContent(world.world()));
  }
  void TearDown() override {
    game::Duze::ResetForTests();
    game::GameHandler::ResetForTests();
    game::DuzeDataController::ResetForTests();
    game::VariableDataController::ResetForTests();
  }
  eng::testing::TestWorld world;
};

TEST_F(PickupContentTest, EveryPickupTemplateIsOnItsLayerWithACapsule) {
  // The path and the layer are listed separately because they differ: "Repair_Kit" belongs on the
  // layer "Repair".
  struct Case {
    const char* path;
    const char* layer;
  } cases[] = {{"Repair_Kit", "Repair"},
               {"Energy_Cell", "Energy"},
               {"Shield_Pickup", "Shield"},
               {"Science_Point", "SciencePoint"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const eng::Ref<eng::SceneObject> pickup = world->InstantiateTemplate(c.path);
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->layer(), eng::LayerMask::NameToLayer(c.layer));
    const eng::Ref<eng::CapsuleCollider2D> capsule = pickup->GetComponent<eng::CapsuleCollider2D>();
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->isTrigger());  // solid until the backpack is full
    EXPECT_TRUE(pickup->GetComponent<game::UniqueID>());
    // Drops go into the backpack: none is used on contact.
    EXPECT_FALSE(pickup->GetComponent<game::AutoUseConsumable>());
    // The score value must be on Science_Point and on no other pickup, so the two sides have to be
    // both true or both false. The path is turned into a string because comparing two char
    // pointers would compare addresses, not text.
    EXPECT_EQ(static_cast<bool>(pickup->GetComponent<game::SciencePointValue>()),
              std::string(c.path) == "Science_Point");
  }
}

TEST_F(PickupContentTest, EverySurfaceMaterialOfTheLevelsHasItsSound) {
  // Filled from Level_1 alone, though the loop checks the materials of every level. The final
  // comparison is exact, so each of the 16 table names must occur there; if Level_1 were not among
  // the shipped levels, the set would stay empty and fail.
  std::set<std::string> seen;
  for (const std::string& level : game::ShippedLevels()) {
    SCOPED_TRACE(level);
    world->LoadScene(level);
    world.Frame();
    for (eng::SceneObject* o : world->Objects(true)) {
      // An object can carry several colliders with different materials, so all of them are read.
      for (const eng::Ref<eng::Collider2D>& collider : o->GetComponents<eng::Collider2D>()) {
        // A collider without a material has no surface name to look up and is passed over.
        if (!collider->sharedMaterial()) continue;
        const std::string& name = collider->sharedMaterial()->name();
        // The second set is empty at present, so the table alone decides. A material that should
        // use the plain hit sound has to be added to that set, or it fails here.
        EXPECT_TRUE(kSurfaceTable.count(name) || kOtherSurfaces.count(name)) << o->name() << ": " << name;
        if (level == "Level_1") seen.insert(name);
      }
    }
  }
  // Level_1 shows every row of the table.
  EXPECT_EQ(seen, kSurfaceTable);
}

TEST_F(PickupContentTest, LevelOneHoldsPickupsCratesAndAnEnemy) {
  world->LoadScene("Level_1");
  world.Frame();
  int pickups = 0;
  // Pickups are counted by layer rather than by template name, so an object counts wherever it
  // came from.
  for (const char* layer : {"Repair", "Energy", "Shield", "SciencePoint"}) {
    int onLayer = 0;
    for (eng::SceneObject* o : world->Objects(true))
      onLayer += o->layer() == eng::LayerMask::NameToLayer(layer);
    EXPECT_GE(onLayer, 1) << layer;
    pickups += onLayer;
  }
  // The sum covers all four layers together, with at least one pickup expected on each.
  EXPECT_GE(pickups, 4);
  const auto crates = world->FindObjectsOfType<game::PickupDropController>(true);
  // The number of crates is exact, so adding one to Level_1 means changing this line.
  ASSERT_EQ(crates.size(), 2u);
  for (const auto& crate : crates) {
    // A crate with all four drops switched off would break open and leave nothing.
    EXPECT_TRUE(crate->canDropRepairKit || crate->canDropEnergyCell || crate->canDropShield ||
                crate->canDropSciencePoint);
  }
  EXPECT_FALSE(world->FindObjectsWithTag("Enemy").empty());
}

TEST_F(PickupContentTest, TheShipCarriesItsBubbleAndSolidThreeDimensionalParts) {
  const eng::Ref<eng::SceneObject> ship = world->InstantiateTemplate("Duze");
  ASSERT_TRUE(ship);
  const eng::Ref<game::Duze> duze = ship->GetComponent<game::Duze>();
  ASSERT_TRUE(duze);
  ASSERT_TRUE(duze->Bubble);
  EXPECT_TRUE(duze->Bubble->GetComponent<game::BubbleController>());
  // The list must not be empty, or the loop below would pass without checking a collider.
  EXPECT_GE(duze->NotTriggerColliders.size(), 1u);
  for (const auto& collider : duze->NotTriggerColliders) EXPECT_FALSE(collider->isTrigger());

  // Inside a 3D water trigger the older hull gauge wears down: the parts meet 3D triggers.
  auto lake = world->CreateObject("Lake");
  lake->SetTag("Water");
  // This is a 3D box, while the ship's own body is a 2D one. Only the ship's 3D parts can meet it.
  lake->AddComponent<eng::BoxCollider>({.size = {4.f, 4.f, 4.f}, .isTrigger = true});
  // The box is centred on the ship before any frame runs, so the two overlap from the first step.
  lake->transform()->SetPosition(ship->transform()->position());
  // The gauge is read before the lake has had a frame to act. The test asks only for a drop after
  // five frames, not for a certain amount.
  const float before = duze->GetCurrentIntegrity();
  world.Frames(5);
  EXPECT_LT(duze->GetCurrentIntegrity(), before);
}

TEST_F(PickupContentTest, ACreatureFileSaysHowItsContactTransformsTheShip) {
  // The contact type is written as text in the file and has to arrive as the enum value of the
  // same name. The template is registered first, because it is then instantiated by that path.
  world->platform().resources().Register("Tests/Wasp", R"({"kind": "Template", "root": {"name": "Wasp",
    "tag": "Enemy", "components": [{"type": "TransformOnContactController",
    "fields": {"transformOnContactType": "Wasp"}}, {"type": "EntityController"}]}})");
  const eng::Ref<eng::SceneObject> wasp = world->InstantiateTemplate("Tests/Wasp");
  ASSERT_TRUE(wasp);
  const auto contact = wasp->GetComponent<game::TransformOnContactController>();
  // The component is checked before its field is read, so a type name the loader does not know
  // fails here and not in the comparison.
  ASSERT_TRUE(contact);
  EXPECT_EQ(contact->transformOnContactType,
            game::TransformOnContactController::TransformOnContactType::Wasp);
}

}  // namespace
