/*
 * Hands contacts to the ship and checks what follows: noise, sound, vibration, damage, bouncing,
 * pickups and the collecting of minerals. Most tests call Build, make an object with Thing, Pickup
 * or Crystal, and pass a prepared hit through Touch or Stay, so no real collision is needed.
 * Immediate effects are read right after the call, while destruction, the input lock, the backpack
 * alert and the shrinking need frames to run. Health, tallies and collected ids are static on
 * Duze, and health losses are rate limited, so two hits in a row do not both count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "creatures/EntityController.h"
#include "creatures/WaspNestUniqueID.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/ParticleHit.h"
#include "engine/time/DateClock.h"
#include "player/TransformOnContactController.h"
#include "player/WeaponOnOffController.h"
#include "screens/AutoUseConsumable.h"
#include "screens/MineralPointer.h"
#include "tests/player/ShipFixture.h"
#include "world/MineralSettings.h"
#include "world/PointerAttach.h"
#include "world/SciencePointValue.h"
#include "world/UniqueID.h"

namespace {

using game::Duze;
using game::DuzeDataController;
using game::Sounds;
using game::testing::ShipLayer;
using Consumables = game::ConsumableButtonController::Consumables;
using ContactType = game::TransformOnContactController::TransformOnContactType;

// Base of the tests below, including the parameterised ones and CollectingTest. The helpers that
// touch the ship need Build to have run first.
class DuzeContactsTest : public game::testing::ShipFixture {
 protected:
  // An object the ship can touch: a box collider on the named layer (none: "Default").
  eng::ObjectBuilder Thing(const std::string& name, const std::string& layer = {},
                           const std::string& tag = {}) {
    // A box of size 1 centred at x = 2 starts at 1.5, out of reach of a ship resting at the
    // origin, so a contact occurs only when a test injects it.
    auto o = world.Spawn(name, {2.f, 0.f});
    if (!layer.empty()) o.Layer(ShipLayer(layer));
    if (!tag.empty()) o.Tag(tag);
    o.Add<eng::BoxCollider2D>({.size = {1.f, 1.f}});
    return o;
  }
  // A pickup as the level holds it: a capsule, its identifier, maybe the auto-use marker.
  eng::ObjectBuilder Pickup(const std::string& layer, bool autoUse, const std::string& id = "Level_1_4") {
    auto o = world.Spawn(layer + "Pickup", {2.f, 0.f}).Layer(ShipLayer(layer));
    // The capsule matters for the full backpack: it is the collider that the alert turns into a
    // trigger and back.
    o.Add<eng::CapsuleCollider2D>();
    // This id is what GetCollectedItemIDs later returns for the pickup.
    o.Add<game::UniqueID>()->_uniqueID = id;
    if (autoUse) o.Add<game::AutoUseConsumable>();
    return o;
  }
  // The ship tells materials apart by name, which decides both the collision sound and the damage
  // factor.
  eng::Ref<eng::PhysicsMaterial2D> Material(const std::string& name) {
    auto m = world->CreateDataAsset<eng::PhysicsMaterial2D>();
    m->SetName(name);
    return m;
  }
  // The engine's contact step, as a hit of `o` at `point` with the relative velocity `speed`.
  void Touch(const eng::Ref<eng::SceneObject>& o, eng::Vector2 point = {1.f, 0.f},
             eng::Vector2 velocity = {}) {
    eng::Hit2D hit;
    hit.sceneObject = o;
    hit.collider = o->GetComponent<eng::Collider2D>();
    hit.point = point;
    hit.relativeVelocity = velocity;
    // The call goes through the Component base, as the engine's own would, and ends up in the
    // ship's handler.
    static_cast<eng::Component&>(*duze).OnHitBegin(hit);
  }
  // For a contact that lasts. Point and velocity keep their defaults, as the grabbing reached this
  // way does not need them.
  void Stay(const eng::Ref<eng::SceneObject>& o) {
    eng::Hit2D hit;
    hit.sceneObject = o;
    hit.collider = o->GetComponent<eng::Collider2D>();
    static_cast<eng::Component&>(*duze).OnHitStay(hit);
  }
  // Counts the noise events and keeps the last point.
  void ListenForNoise() {
    // Subscribes to the ship's listener, so the ship must exist already. The point is copied while
    // the event runs, which shows that it was set before the event was raised.
    duze->collisionListener->ProcessCompleted += [this] {
      ++noises;
      noisePoint = duze->collisionListener->collisionPoint;
    };
  }
  int noises = 0;
  eng::Vector3 noisePoint{};
};

// --- what every contact does first ---

TEST_F(DuzeContactsTest, ARestrictedAreaIsSilentAndAlertsNoCreature) {
  Build();
  ListenForNoise();
  // The Enemy tag, the metallic material and a speed of 20 would each have an effect elsewhere.
  // The layer overrides them all.
  auto area = Thing("Fence", "RestrictedArea", "Enemy");
  area->GetComponent<eng::BoxCollider2D>()->SetSharedMaterial(Material("Metallic"));
  Touch(area.ref(), {1.f, 0.f}, {0.f, 20.f});
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_TRUE(vibrations.empty());
  EXPECT_EQ(noises, 0);
  EXPECT_EQ(Duze::health, 100.f);
}

TEST_F(DuzeContactsTest, EveryOtherContactRaisesTheNoiseInsideTheStepWithItsPoint) {
  Build();
  ListenForNoise();
  auto rock = Thing("Rock", {}, "Scaler");  // an ignored tag: noise, but no damage
  Touch(rock.ref(), {3.f, -2.f});
  EXPECT_EQ(noises, 1);
  // The contact point is two-dimensional; the listener gets it with z = 0.
  EXPECT_EQ(noisePoint, eng::Vector3(3.f, -2.f, 0.f));
  EXPECT_EQ(Duze::health, 100.f);

  // Now the object itself is on the ignore list. The tag is made harmless, so the list is the only
  // thing left that can prevent damage; without it this hit would cost 20.
  duze->IgnoreSceneobjects.push_back(rock.ref());
  rock->SetTag("Untagged");
  Touch(rock.ref(), {1.f, 1.f}, {0.f, 20.f});
  EXPECT_EQ(noises, 2);
  EXPECT_EQ(Duze::health, 100.f);
}

// Maps each material name to one sound. The tag Scaler keeps damage and its own sound out of the
// list.
TEST_F(DuzeContactsTest, CollisionSoundsByMaterialNameAtTheShip) {
  struct Case {
    const char* material;  // "" for no material
    std::vector<Sounds> sounds;
  } cases[] = {
      {"GasOnGround", {Sounds::collision_with_bubbles}},
      {"GasTerrain", {Sounds::stone_impact}},
      {"RuinFlying", {Sounds::vegetation}},
      {"VulcanFlying", {Sounds::stone_impact}},
      {"Electric", {Sounds::duze_hit_electric}},
      {"Metallic", {Sounds::metal_hit}},
      {"Marble", {Sounds::duze_hit_01}},
      {"", {}},
  };
  Build();
  auto rock = Thing("Rock", {}, "Scaler");  // an ignored tag: the sound and nothing more
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    rock->GetComponent<eng::BoxCollider2D>()->SetSharedMaterial(*c.material ? Material(c.material) : nullptr);
    // Drops the calls of the previous case, so that the comparison sees this contact alone.
    audio().ClearCalls();
    Touch(rock.ref());
    EXPECT_EQ(SoundsPlayed(), c.sounds);
    // back() must not be called on an empty list, which is what the case without a material
    // leaves.
    if (!c.sounds.empty()) {
      EXPECT_EQ(audio().calls().back().at.get(), duze->transform());
    }
  }
  duze->isDead = true;
  audio().ClearCalls();
  Touch(rock.ref());
  EXPECT_TRUE(SoundsPlayed().empty());
}

// Three contacts give a single vibration, that of the rock. A mineral is recognised by its layer
// in one case and by its tag in the other.
TEST_F(DuzeContactsTest, ContactsVibrateExceptMineralsAndAWreck) {
  Build();
  Touch(Thing("Rock", {}, "Scaler").ref());
  Touch(Thing("Crystal", "Mineral").ref());
  Touch(Thing("Ore", {}, "ExchangeableMineral").ref());
  EXPECT_EQ(vibrations, std::vector<std::string>{"once 200 60"});
  // A cubed ship counts as a wreck, so the count stays at one.
  duze->isCubed = true;
  Touch(Thing("Rock2", {}, "Scaler").ref());
  EXPECT_EQ(vibrations.size(), 1u);
}

// --- terrain, bullets and enemies ---

TEST_F(DuzeContactsTest, ARealCollisionReachesTheShipWithItsSpeedAndPoint) {
  Build();
  ListenForNoise();
  auto wall = Thing("Wall");
  // Moves the wall closer, so that its near face is at x = 1, in the path of the ship.
  wall.transform()->SetPosition({1.5f, 0.f, 0.f});
  wall->GetComponent<eng::BoxCollider2D>()->SetSharedMaterial(Material("Metallic"));
  body->SetVelocity({6.f, 0.f});
  // Noise is raised inside the contact itself, so the run stops at the first touch, before a
  // second one could change the figures.
  ASSERT_TRUE(world.RunUntil([&] { return noises > 0; }, 20));
  EXPECT_NEAR(noisePoint.x, 1.f, 0.05f);  // the wall's face
  EXPECT_EQ(noisePoint.z, 0.f);
  // 1 x |relative speed| x 0.5 x 2: the speed at the first touch, a little under 6 after drag.
  EXPECT_LT(Duze::health, 95.f);
  // At the full speed of 6 the loss would be 1 x 6 x 0.5 x 2 = 6, so health cannot fall below 94.
  EXPECT_GT(Duze::health, 94.f);
  const std::vector<Sounds> sounds = SoundsPlayed();
  ASSERT_FALSE(sounds.empty());
  // The sound of the collision comes first; the damage may add its own after it.
  EXPECT_EQ(sounds.front(), Sounds::metal_hit);
}

TEST_F(DuzeContactsTest, TerrainDamageIsFactorTimesSpeedTimesHalfTheHealthCost) {
  Build();
  auto wall = Thing("Wall");
  // RuinFlying has the damage factor 0.5, half of what a contact without a material gets.
  wall->GetComponent<eng::BoxCollider2D>()->SetSharedMaterial(Material("RuinFlying"));
  Touch(wall.ref(), {1.f, 0.f}, {0.f, -8.f});
  EXPECT_EQ(Duze::health, 96.f);  // 0.5 x 8 x 0.5 x 2
  EXPECT_EQ(SoundsPlayed(), (std::vector<Sounds>{Sounds::vegetation, Sounds::duze_hit_01}));
  EXPECT_EQ(damage->burstCount(), 1);  // the older gauge's particle
  // This gauge starts at 10, so it drops by 20 here and not by the 4 that health loses. It is not
  // held at zero.
  EXPECT_EQ(duze->GetCurrentIntegrity(), -10.f);
}

TEST_F(DuzeContactsTest, BulletsHitTheShieldOrTheHull) {
  Build();
  auto bullet = Thing("Bullet", "Bullet");
  duze->ActivateShield();
  Touch(bullet.ref(), {1.f, 0.f}, {10.f, 0.f});
  // One hit costs the shield a quarter and leaves the hull alone.
  EXPECT_EQ(duze->shieldDisplayValue, 0.75f);
  EXPECT_EQ(Duze::health, 100.f);
  duze->DisableShield();
  // No time has passed since the first hit, yet this one counts: a hit taken by the shield does
  // not start the limit on health losses. The cost is 1 x 10 x 0.5 x 2 = 10.
  Touch(bullet.ref(), {1.f, 0.f}, {10.f, 0.f});  // no material: factor 1
  EXPECT_EQ(Duze::health, 90.f);
}

// With the shield up an enemy costs a quarter of it, like a bullet. The wasp is cured and the
// fight ends, but there is neither damage nor a bounce.
TEST_F(DuzeContactsTest, TheShieldTakesAnEnemyAndCuresAWasp) {
  Build();
  duze->ActivateShield();
  duze->IsInFight = true;
  auto wasp = Thing("Wasp", {}, "Enemy");
  wasp.Add<game::TransformOnContactController>()->transformOnContactType = ContactType::Wasp;
  auto creature = wasp.Add<game::EntityController>().component();
  Touch(wasp.ref());
  EXPECT_EQ(duze->shieldDisplayValue, 0.75f);
  EXPECT_FALSE(duze->IsInFight);
  EXPECT_EQ(creature->CurrentEntityBehaviour, game::EntityController::EntityBehaviour::Peaceful) << "cured";
  EXPECT_EQ(Duze::health, 100.f);
  EXPECT_FALSE(duze->isBouncing);
}

// One enemy contact and its expected outcome, with a maximum health of 100 in each case.
struct EnemyCase {
  const char* name;
  int kind;  // 0 plain, 1 cube, 2 wasp
  // Only a wasp's damage depends on this.
  int mutations;
  // Written to the setting "enemy_contact_damage", by which the maximum health is divided: 100 / 5
  // = 20. Zero gives no damage instead of a division by zero.
  float divisor;
  float health;
  float amount;  // of the contact, before the health floor
  // True when the amount reaches the health that is left: 20 against 15, but also 4 against 4.
  bool cubed;
};
// googletest finds this through the parameter's namespace and prints the name in place of the raw
// bytes.
void PrintTo(const EnemyCase& c, std::ostream* os) { *os << c.name; }

class EnemyContactTest : public DuzeContactsTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyContactTest, ContactDamageInWholeNumbers) {
  const EnemyCase& c = GetParam();
  // The settings are put in place before Build, so that the ship is set up with the divisor and
  // the bounce force of this case.
  Resource("Settings/Variables", R"([{"CommonKey": "duze_max_health", "Value": 100},
    {"CommonKey": "enemy_contact_damage", "Value": )" +
                                     std::to_string(c.divisor) + R"(},
    {"CommonKey": "bounce_force", "Value": 6}])");
  Build();
  // Set after Build, so that the starting health of the case is the one in force at the contact.
  Duze::health = c.health;
  auto enemy = Thing("Enemy", {}, "Enemy");
  eng::Ref<game::EntityController> creature;
  if (c.kind != 0) {
    enemy.Add<game::TransformOnContactController>()->transformOnContactType =
        c.kind == 1 ? ContactType::Cube : ContactType::Wasp;
    creature = enemy.Add<game::EntityController>().component();
    // Only the number of list entries matters here, so plain objects stand for the mutations.
    for (int i = 0; i < c.mutations; ++i) creature->MutationList.push_back(world.Spawn("Sting").ref());
  }
  duze->IsInFight = true;
  duze->transform()->SetPosition({0.f, 0.f, 0.f});
  // Starts a chase, so that there is something for the contact to end.
  if (creature) creature->AttackDuze(true);
  // The contact point is straight above the ship, so the bounce has to go straight down.
  Touch(enemy.ref(), {0.f, 2.f});

  // Health stops at zero: 15 - 20 gives 0.
  EXPECT_EQ(Duze::health, std::max(c.health - c.amount, 0.f));
  // Falls only for a creature that transforms the ship, and by the whole amount even when health
  // has less left: with health at 15 it still ends at 80.
  EXPECT_EQ(Duze::cubeState, c.kind != 0 ? 100.f - c.amount : 100.f);
  EXPECT_EQ(cube->enableCubeDuzeCalls, c.cubed ? 1 : 0);
  EXPECT_EQ(cube->updateTransformStateCalls, c.kind != 0 ? 1 : 0);
  // The older gauge starts at 10 and may go negative: 10 - 20 = -10.
  EXPECT_EQ(duze->GetCurrentIntegrity(), 10.f - c.amount);
  if (creature) {
    // A cube's chase ends; a wasp is cured, which ends its chase too.
    EXPECT_FALSE(creature->IsInvoking("ContinueAttackDuze"));
    EXPECT_EQ(creature->CurrentEntityBehaviour == game::EntityController::EntityBehaviour::Peaceful,
              c.kind == 2);
  }
  // Only the cured wasp ends the fight; a cube or a plain enemy leaves it running.
  EXPECT_EQ(duze->IsInFight, c.kind != 2);
  // Bounced away from the contact at "bounce_force", input locked for 0.3 s.
  EXPECT_TRUE(duze->isBouncing);
  EXPECT_EQ(body->velocity(), eng::Vector2(0.f, -6.f));
  // Enough frames to get past the 0.3 s lock.
  world.Frames(16);
  EXPECT_FALSE(duze->isBouncing);
}

// Amounts are cut to whole numbers: 100 / 6 = 16.67 counts as 16. At divisor 5 a wasp does 4 for
// each mutation, so three give 12, and none still counts as one. The names serve as test names and
// must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyContactTest,
                         ::testing::Values(EnemyCase{"Plain", 0, 0, 5.f, 100.f, 20.f, false},
                                           EnemyCase{"Cube", 1, 0, 5.f, 100.f, 20.f, false},
                                           EnemyCase{"WaspWithThreeMutations", 2, 3, 5.f, 100.f, 12.f, false},
                                           EnemyCase{"WaspWithoutMutations", 2, 0, 5.f, 100.f, 4.f, false},
                                           EnemyCase{"CubeAgainstLowHealth", 1, 0, 5.f, 15.f, 20.f, true},
                                           EnemyCase{"WaspAgainstLowHealth", 2, 1, 5.f, 4.f, 4.f, true},
                                           EnemyCase{"PlainDivisorSix", 0, 0, 6.f, 100.f, 16.f, false},
                                           EnemyCase{"DivisorZeroIsHarmless", 1, 0, 0.f, 100.f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both contacts fall within the limit, so only the first one costs 20 and health stays at 80. The
// creature's side is not limited: the chase ends and the cube is updated both times.
TEST_F(DuzeContactsTest, EnemyContactObeysTheRateLimitButTheCreatureStillReacts) {
  Build();
  auto enemy = Thing("Cube", {}, "Enemy");
  enemy.Add<game::TransformOnContactController>();
  auto creature = enemy.Add<game::EntityController>().component();
  creature->AttackDuze(true);
  Touch(enemy.ref());
  EXPECT_FALSE(creature->IsInvoking("ContinueAttackDuze"));
  // The first contact ended the chase, so it is started again for the second one to end.
  creature->AttackDuze(true);
  Touch(enemy.ref());
  EXPECT_EQ(Duze::health, 80.f);
  EXPECT_FALSE(creature->IsInvoking("ContinueAttackDuze")) << "the limited contact still ends the chase";
  EXPECT_EQ(cube->updateTransformStateCalls, 2);
}

TEST_F(DuzeContactsTest, ABounceFromTheOriginGoesAlongMinusOneMinusOne) {
  Build();
  duze->transform()->SetPosition({5.f, 5.f, 0.f});
  // From the origin to the ship at (5, 5) the direction is (1, 1). Scaled to length 1 and
  // multiplied by 2, each component is 2 / sqrt(2), about 1.414.
  duze->StartBounce(eng::Vector2::zero, 2.f);
  const float s = 2.f / std::sqrt(2.f);
  EXPECT_NEAR(body->velocity().x, s, 1e-5f);
  EXPECT_NEAR(body->velocity().y, s, 1e-5f);
  // A contact at the ship's own position has a direction of length zero. The result is a
  // standstill that also wipes the earlier velocity, not a NaN.
  duze->StartBounce({5.f, 5.f}, 2.f);  // on the ship itself: no direction
  EXPECT_EQ(body->velocity(), eng::Vector2::zero);
}

// --- storms, water and the sonic field ---

TEST_F(DuzeContactsTest, AStormsParticlesHurtByTheirStartSpeedAndLockTheInput) {
  Build();
  // The tag DesertStorm makes particles harmful. The dust is injected too and must add nothing to
  // the loss of 3.
  auto storm = world.Spawn("Storm").Tag("DesertStorm").Add<eng::ParticleSystem>().component();
  storm->startSpeed = 3.f;
  auto dust = world.Spawn("Dust").Add<eng::ParticleSystem>().component();
  body->SetVelocity({1.f, 0.f});
  storm->InjectHit(duze->sceneObject());
  dust->InjectHit(duze->sceneObject());
  // Injected particle hits are delivered by the frame, not by the call.
  world.Frame();
  EXPECT_EQ(Duze::health, 97.f);
  EXPECT_EQ(damage->burstCount(), 1);
  EXPECT_TRUE(duze->isBouncing);
  world.Frames(16);
  EXPECT_FALSE(duze->isBouncing);

  // Gets past the limit on health losses, which would otherwise hide what the next hit does.
  WaitReal(1.0);
  // Arithmetic with NaN gives NaN, so a single such hit would spoil the health for good if it were
  // subtracted. Health has to stay at 97.
  storm->startSpeed = std::nanf("");
  storm->InjectHit(duze->sceneObject());
  world.Frame();
  EXPECT_EQ(Duze::health, 97.f);
}

TEST_F(DuzeContactsTest, WaterWearsTheOlderGaugeAndLeavingASonicFieldMakesTheShipSolid) {
  Build();
  auto part = duze->sceneObject()->transform();
  auto saucer = world.Spawn("Saucer");
  saucer->transform()->SetParent(part);
  // A 3D collider on a child of the ship. It starts as a trigger, so that becoming solid can be
  // seen.
  auto collider = saucer->AddComponent<eng::BoxCollider>({.isTrigger = true});
  duze->NotTriggerColliders = {collider};

  eng::Overlap3D water;
  water.sceneObject = world.Spawn("Lake").Tag("Water").ref();
  static_cast<eng::Component&>(*duze).OnOverlapStay3D(water);
  // Water takes 1 per second, so one call takes the length of one frame.
  EXPECT_FLOAT_EQ(duze->GetCurrentIntegrity(), 10.f - eng::Time::deltaTime());

  eng::Overlap3D field;
  field.sceneObject = world.Spawn("Field").Tag("SonicField").ref();
  static_cast<eng::Component&>(*duze).OnOverlapEnd3D(field);
  // Leaving the field turns the listed colliders solid, and SetSonicState(true) makes them
  // triggers again.
  EXPECT_FALSE(collider->isTrigger());
  duze->SetSonicState(true);
  EXPECT_TRUE(collider->isTrigger());
}

// --- pickups ---

struct PickupCase {
  const char* name;
  const char* layer;
  bool autoUse;
  bool stopped;  // StopDuzeMovement set
  std::vector<Sounds> sounds;
  Consumables stored;  // None: used at once
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class PickupContactTest : public DuzeContactsTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupContactTest, UsedAtOnceOrStoredAndAlwaysRecorded) {
  const PickupCase& c = GetParam();
  Build();
  // The three values start at 10, well below their full 100, so a refill shows and so does a value
  // that was wrongly touched.
  Duze::stamina = 10.f;
  Duze::health = 10.f;
  Duze::cubeState = 10.f;
  duze->canCallMothership = false;
  duze->StopDuzeMovement = c.stopped;
  const eng::Ref<eng::SceneObject> pickup = Pickup(c.layer, c.autoUse);
  Touch(pickup);
  // Destruction waits for the end of the frame, so the pickup is checked only after this.
  world.Frame();

  EXPECT_FALSE(pickup);  // gone in every case
  EXPECT_EQ(Duze::GetCollectedItemIDs(false), std::vector<std::string>{"Level_1_4"});
  EXPECT_EQ(SoundsPlayed(), c.sounds);
  // In this table None as the stored kind means that the pickup took effect on contact.
  const bool energyNow = std::string(c.layer) == "Energy" && c.stored == Consumables::None;
  const bool repairNow = std::string(c.layer) == "Repair" && c.stored == Consumables::None;
  const bool shieldNow = std::string(c.layer) == "Shield" && c.stored == Consumables::None;
  EXPECT_EQ(Duze::stamina, energyNow ? 100.f : 10.f);
  EXPECT_EQ(Duze::health, repairNow ? 100.f : 10.f);
  EXPECT_EQ(Duze::cubeState, repairNow ? 100.f : 10.f);
  EXPECT_EQ(cube->updateTransformStateCalls, repairNow ? 1 : 0);
  EXPECT_EQ(duze->isShieldActive(), shieldNow);
  EXPECT_EQ(duze->canCallMothership, !shieldNow);  // a shield used at once does not change it
  using Calls = std::vector<game::ConsumableButtonController::UseCall>;
  const Calls noCountChange{{true, true}};
  EXPECT_EQ(shieldButton->useConsumableCalls, shieldNow ? noCountChange : Calls{});
  // Cleared in each of the cases, whether or not it was set before.
  EXPECT_FALSE(duze->StopDuzeMovement);
  // The stored kind has a count of one, the others none. After an immediate use all three stay at
  // zero.
  for (Consumables kind : {Consumables::Energy, Consumables::Repair, Consumables::Shield})
    EXPECT_EQ(DuzeDataController::GetConsumableCount(kind), kind == c.stored ? 1 : 0);
}

// A stopped ship uses a plain energy cell at once but silently; with the auto-use marker the
// powerup sound is back. A shield has the same sound whether it is used or stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickupContactTest,
    ::testing::Values(
        PickupCase{"EnergyUsedAtOnce", "Energy", true, false, {Sounds::powerup}, Consumables::None},
        PickupCase{"EnergyStored", "Energy", false, false, {Sounds::pickup_1}, Consumables::Energy},
        PickupCase{"EnergyWhileStoppedUsedWithoutASound", "Energy", false, true, {}, Consumables::None},
        PickupCase{"EnergyWhileStoppedAutoUse", "Energy", true, true, {Sounds::powerup}, Consumables::None},
        PickupCase{"ShieldUsedAtOnce", "Shield", true, false, {Sounds::pickup_1}, Consumables::None},
        PickupCase{"ShieldStored", "Shield", false, false, {Sounds::pickup_1}, Consumables::Shield},
        PickupCase{"RepairUsedAtOnce", "Repair", true, false, {Sounds::powerup}, Consumables::None},
        PickupCase{"RepairStored", "Repair", false, false, {Sounds::pickup_1}, Consumables::Repair}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuzeContactsTest, EnergyRunningOutTakesAnyCellAtOnce) {
  Build();
  Duze::stamina = 1.f;
  duze->isEnergyRunningOut = true;
  // The cell has no auto-use marker and would normally be stored. Running out of energy makes the
  // ship use it, so the count stays at zero.
  Touch(Pickup("Energy", false).ref());
  EXPECT_EQ(Duze::stamina, 100.f);
  EXPECT_FALSE(duze->isEnergyRunningOut);
  EXPECT_EQ(DuzeDataController::GetConsumableCount(Consumables::Energy), 0);
}

TEST_F(DuzeContactsTest, ASciencePointIsCreditedAndSavedAtOnce) {
  Build();
  auto builder = Pickup("SciencePoint", false, "Level_1_9");
  builder.Add<game::SciencePointValue>()->Value = 25;
  const eng::Ref<eng::SceneObject> point = builder;
  // Only the difference is checked, so the test does not depend on the points held at the start.
  const int before = DuzeDataController::GetSciencePoint();
  Touch(point);
  EXPECT_EQ(DuzeDataController::GetSciencePoint(), before + 25);
  EXPECT_EQ(SoundsPlayed(), std::vector<Sounds>{Sounds::pickup_1});
  // Read before the frame, while the point still exists; it is destroyed when the frame runs.
  EXPECT_EQ(audio().calls().back().at.get(), point->transform());
  // Already saved at this moment, with no frame in between.
  EXPECT_TRUE(vexa::StorageManager::HasLocalSave<game::DuzeData>());
  world.Frame();
  EXPECT_FALSE(point);
  EXPECT_EQ(Duze::GetCollectedItemIDs(false), std::vector<std::string>{"Level_1_9"});
}

TEST_F(DuzeContactsTest, PickupsAreIgnoredByAWreck) {
  Build();
  duze->isDead = true;
  // Marked for auto-use, so a living ship would have taken it whether or not the backpack had
  // room.
  const eng::Ref<eng::SceneObject> pickup = Pickup("Repair", true);
  Touch(pickup);
  world.Frame();
  EXPECT_TRUE(pickup);
  EXPECT_TRUE(Duze::GetCollectedItemIDs(false).empty());
}

// --- a full backpack ---

TEST_F(DuzeContactsTest, AFullBackpackLetsThePickupThroughForTwoSecondsAndKeepsIt) {
  Build();
  // The limit covers the kinds together: three repairs leave no room for an energy cell.
  DuzeDataController::SetConsumableCount(Consumables::Repair, 3, 2);  // the backpack holds 3
  const eng::Ref<eng::SceneObject> pickup = Pickup("Energy", false);
  auto capsule = pickup->GetComponent<eng::CapsuleCollider2D>();
  Touch(pickup);
  EXPECT_TRUE(duze->isBackpackFullAlertActive);
  // As a trigger the pickup no longer blocks the ship, which can fly through it.
  EXPECT_TRUE(capsule->isTrigger());
  EXPECT_TRUE(duze->Bubble->activeSelf());
  EXPECT_EQ(bubble->bubbleText, game::LanguageController::GetStringForKey("backpack_full"));
  EXPECT_EQ(bubble->changeBubbleTextCalls, 1);
  Touch(pickup);  // while the alert is on: nothing more
  EXPECT_EQ(bubble->changeBubbleTextCalls, 1);

  // The alert is still on after 95 frames and over after 105, which encloses its two seconds.
  world.Frames(95);
  EXPECT_TRUE(duze->isBackpackFullAlertActive);
  world.Frames(10);
  EXPECT_FALSE(duze->isBackpackFullAlertActive);
  // The pickup is solid again and was not stored, so a later contact can still collect it.
  EXPECT_FALSE(capsule->isTrigger());
  EXPECT_TRUE(pickup);
  EXPECT_EQ(DuzeDataController::GetConsumableCount(Consumables::Energy), 0);

  DuzeDataController::SetConsumableCount(Consumables::Repair, 2, 2);  // room again
  Touch(pickup);
  world.Frame();
  EXPECT_FALSE(pickup);
  EXPECT_EQ(DuzeDataController::GetConsumableCount(Consumables::Energy), 1);
}

// The alert works on the pickup's collider, which is gone before the alert ends. If the flag
// stayed set, later refusals would be ignored, since nothing happens while an alert is on.
TEST_F(DuzeContactsTest, APickupDestroyedDuringTheAlertStillEndsIt) {
  Build();
  DuzeDataController::SetConsumableCount(Consumables::Shield, 3, 2);
  const eng::Ref<eng::SceneObject> first = Pickup("Repair", false);
  Touch(first);
  eng::Object::Destroy(first);
  world.Frames(105);
  EXPECT_FALSE(duze->isBackpackFullAlertActive);

  // A new refusal sets off a new alert, which shows that the first one ended completely.
  auto second = Pickup("Repair", false);
  Touch(second.ref());
  EXPECT_TRUE(second->GetComponent<eng::CapsuleCollider2D>()->isTrigger());
}

// The first pickup has neither a capsule nor a UniqueID and is stored as usual. The second meets a
// full backpack and still gets an alert that starts and ends.
TEST_F(DuzeContactsTest, APickupWithoutACapsuleIsStillHandled) {
  Build();
  auto bare = world.Spawn("Bare").Layer(ShipLayer("Repair"));
  bare.Add<eng::BoxCollider2D>();
  Touch(bare.ref());  // stored
  EXPECT_EQ(DuzeDataController::GetConsumableCount(Consumables::Repair), 1);
  DuzeDataController::SetConsumableCount(Consumables::Repair, 3, 2);
  auto builder = world.Spawn("Bare2").Layer(ShipLayer("Repair"));
  builder.Add<eng::BoxCollider2D>();
  const eng::Ref<eng::SceneObject> full = builder;
  Touch(full);  // refused: the alert, its collider step skipped
  EXPECT_TRUE(duze->isBackpackFullAlertActive);
  world.Frames(105);
  EXPECT_FALSE(duze->isBackpackFullAlertActive);
  EXPECT_TRUE(full);
}

// --- minerals ---

class CollectingTest : public DuzeContactsTest {
 protected:
  // A mineral by layer and by tag, worth the given value. The id is what lands among the collected
  // items.
  eng::ObjectBuilder Crystal(int value, const std::string& id = "Level_1_2") {
    auto o = Thing("Crystal", "Mineral", "Mineral");
    o.Add<game::MineralSettings>()->MineralValue = value;
    o.Add<game::UniqueID>()->_uniqueID = id;
    return o;
  }
};

// Each frame multiplies the scale by 0.9, so after 10 frames it is 0.9^10, about 0.35. Value,
// count and id are credited only at the end of the shrinking, which takes 30 steps.
TEST_F(CollectingTest, ACrystalShrinksThirtyTimesThenCountsAndGoes) {
  Build();
  auto builder = Crystal(3);
  const eng::Ref<eng::ParticleSystem> particles =
      builder.Child("Glow").Add<eng::ParticleSystem>().component();
  const eng::Ref<eng::SceneObject> crystal = builder;
  Touch(crystal);
  // The claw holds the crystal from the first contact, and that keeps it from taking anything else
  // meanwhile.
  EXPECT_EQ(grab->item.get(), crystal.get());
  EXPECT_TRUE(grab->lastGrabWasMineral);
  EXPECT_TRUE(duze->isAlreadyCollecting);
  EXPECT_EQ(SoundsPlayed(), std::vector<Sounds>{Sounds::pickup_1});
  world.Frames(10);
  EXPECT_NEAR(crystal->transform()->localScale().x, std::pow(0.9f, 10.f), 1e-4f);
  EXPECT_EQ(Duze::mineralCount, 0);
  // 10 + 21 = 31 frames, one more than the 30 steps, which leaves room for the crystal's removal.
  world.Frames(21);
  EXPECT_FALSE(crystal);
  EXPECT_FALSE(particles);
  EXPECT_EQ(Duze::mineralCount, 1);
  EXPECT_EQ(Duze::mineralVal, 3);
  EXPECT_EQ(Duze::oresVal, 0);
  EXPECT_FALSE(duze->isAlreadyCollecting);
  EXPECT_FALSE(grab->HoldsItem());
  // The claw is emptied once, at the end.
  EXPECT_EQ(grab->releaseCalls, 1);
  EXPECT_EQ(Duze::GetCollectedItemIDs(false), std::vector<std::string>{"Level_1_2"});
}

TEST_F(CollectingTest, TheGlowShrinksWithTheCrystal) {
  Build();
  auto crystal = Crystal(1);
  auto glow = crystal.Child("Glow");
  glow.Add<eng::ParticleSystem>();
  Touch(crystal.ref());
  world.Frames(5);
  // A child's local scale does not change when its parent shrinks, so this value, about 0.59,
  // shows that the glow is scaled on its own.
  EXPECT_NEAR(glow.transform()->localScale().y, std::pow(0.9f, 5.f), 1e-4f);
}

// The ore lies on the mineral layer as well. The tag sends its worth to oresVal and leaves the
// mineral count and value alone.
TEST_F(CollectingTest, AnOreAddsOnlyItsRobit) {
  Build();
  auto ore = Thing("Ore", "Mineral", "ExchangeableMineral");
  ore.Add<game::MineralSettings>()->RobitValue = 7;
  Touch(ore.ref());
  world.Frames(35);
  EXPECT_EQ(Duze::oresVal, 7);
  EXPECT_EQ(Duze::mineralCount, 0);
  EXPECT_EQ(Duze::mineralVal, 0);
  EXPECT_TRUE(world.log().Contains("7 Robit!"));
}

TEST_F(CollectingTest, AMineralWithoutSettingsIsWorthOne) {
  Build();
  // Placed on the layer but without tag, settings or id: it counts as one mineral with a value of
  // 1.
  Touch(Thing("Rock", "Mineral").ref());
  world.Frames(35);
  EXPECT_EQ(Duze::mineralCount, 1);
  EXPECT_EQ(Duze::mineralVal, 1);
}

// Once begun, the collecting runs to its end even if the claw lets go. The crystal keeps touching
// the ship with an empty claw, and that must not start a second grab or count it twice.
TEST_F(CollectingTest, AMineralReleasedOnTheWayIsStillDestroyedAndCountedOnce) {
  Build();
  const eng::Ref<eng::SceneObject> crystal = Crystal(4);
  Touch(crystal);
  world.Frames(5);
  grab->ReleaseItem(false, false);  // entering the shooting state lets go
  for (int i = 0; i < 40; ++i) {
    // The crystal disappears during this loop, so the reference is tested before each use.
    if (crystal) Stay(crystal);  // still touching the ship
    world.Frame();
  }
  EXPECT_FALSE(crystal);
  EXPECT_EQ(Duze::mineralCount, 1);
  EXPECT_EQ(Duze::mineralVal, 4);
  EXPECT_EQ(Duze::GetCollectedItemIDs(false), std::vector<std::string>{"Level_1_2"});
  EXPECT_EQ(grab->grabCalls, 1);
  EXPECT_EQ(grab->releaseCalls, 1);  // the routine found the claw empty
}

TEST_F(CollectingTest, AContactThatStaysGrabsWithoutTheFirstChecks) {
  Build();
  duze->isDead = true;  // the stay skips the dead and cubed checks
  auto crystal = Crystal(2);
  Stay(crystal.ref());
  EXPECT_TRUE(duze->isAlreadyCollecting);
}

TEST_F(CollectingTest, NoClawOrAFullClawMeansNoGrab) {
  Build();
  // An occupied claw is the first obstacle. The second is a claw that no longer exists, destroyed
  // at once so that the next contact already finds it missing.
  grab->item = world.Spawn("Box").ref();
  auto crystal = Crystal(2);
  Touch(crystal.ref());
  EXPECT_FALSE(duze->isAlreadyCollecting);
  eng::Object::DestroyImmediate(grab->sceneObject());
  Touch(crystal.ref());
  EXPECT_FALSE(duze->isAlreadyCollecting);
  EXPECT_TRUE(Duze::GetCollectedItemIDs(false).empty());
}

// The crystal knows its HUD pointer through PointerAttach, and the contact removes that pointer
// from the list. The beam's modifiers are finished through the weapon button because isUsingBeam
// is set.
TEST_F(CollectingTest, TheHudPointerGoesAndAnyBeamIsFinished) {
  Build();
  auto hud = world.Spawn("HUD").Add<game::MineralPointer>().component();
  handler->mineralPointer = hud;
  auto weaponButton =
      world.Spawn("WeaponButton").Tag("WeaponButton").Add<game::WeaponOnOffController>().component();
  auto crystal = Crystal(2);
  auto point = hud->CreatePointer({2.f, 0.f, 0.f});
  crystal.Add<game::PointerAttach>()->MineralPointerSceneObject = point;
  duze->isUsingBeam = true;
  Touch(crystal.ref());
  EXPECT_TRUE(hud->_mineralPointList.empty());
  EXPECT_EQ(weaponButton->finishWeaponModifiersCalls, 1);
}

TEST_F(CollectingTest, OneMineralAtATime) {
  Build();
  const eng::Ref<eng::SceneObject> first = Crystal(2, "a");
  const eng::Ref<eng::SceneObject> second = Crystal(5, "b");
  // Calls the grab directly. The second call comes while the first mineral is still being
  // collected and has no effect, so the value is 2 and not 7.
  duze->GrabItemByCollision(first);
  duze->GrabItemByCollision(second);
  world.Frames(35);
  EXPECT_EQ(Duze::mineralVal, 2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}

// --- tallies and the drop timing ---

TEST_F(DuzeContactsTest, TalliesWithAndWithoutTakingThem) {
  Build();
  Duze::collectedItemIDs = {"a", "b"};
  EXPECT_EQ(Duze::GetCollectedItemIDs(false), (std::vector<std::string>{"a", "b"}));
  // With true the list is returned and emptied, with false it is only read; the next line finds
  // nothing left.
  EXPECT_EQ(Duze::GetCollectedItemIDs(true), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Duze::GetCollectedItemIDs(false).empty());

  auto nest = world.Spawn("Nest");
  nest.Add<game::WaspNestUniqueID>()->_uniqueID = "Level_1_wn_1";
  duze->AddWaspNestToClearedWaspNests(nest.ref());
  // An object without a nest id and a null reference are both passed over without adding an entry.
  duze->AddWaspNestToClearedWaspNests(world.Spawn("Plain").ref());
  duze->AddWaspNestToClearedWaspNests(nullptr);
  EXPECT_EQ(Duze::GetClearedWaspNestIDs(true), std::vector<std::string>{"Level_1_wn_1"});
  EXPECT_TRUE(Duze::GetClearedWaspNestIDs(false).empty());

  // Works as a count and not as a switch: after two minerals came near and one left, one is still
  // there.
  Duze::SetIsMineralNearby(true);
  Duze::SetIsMineralNearby(true);
  Duze::SetIsMineralNearby(false);
  EXPECT_TRUE(Duze::GetIsMineralNearby());
  Duze::SetIsMineralNearby(false);
  EXPECT_FALSE(Duze::GetIsMineralNearby());
}

TEST_F(DuzeContactsTest, DropsWaitTheLimitInSeconds) {
  // Holds the date still from before Build until the end of the test, so the waiting time moves
  // only by Advance.
  eng::ManualDateClock clock(eng::DateTime(2026, 5, 1, eng::DateTimeKind::Utc));
  Build();
  EXPECT_TRUE(Duze::CheckDropIsAvailableByLastDropTime());  // the first drop of a run
  Duze::SetLastDropTime();
  // The time of a drop is kept as whole seconds since the Unix epoch: ticks divided by ticks per
  // second.
  EXPECT_EQ(Duze::lastDropTime,
            (eng::DateTime(2026, 5, 1, eng::DateTimeKind::Utc) - eng::DateTime::UnixEpoch).Ticks() /
                eng::TimeSpan::TicksPerSecond);
  clock.Advance(eng::TimeSpan::FromSeconds(30));
  // The comparison is strict, so exactly 30 seconds is too early and 31 is enough.
  EXPECT_FALSE(Duze::CheckDropIsAvailableByLastDropTime());  // 30 is not below 30
  clock.Advance(eng::TimeSpan::FromSeconds(1));
  EXPECT_TRUE(Duze::CheckDropIsAvailableByLastDropTime());
  Duze::SetLastDropName("Energy_Cell");
  EXPECT_EQ(Duze::GetLastDropName(), "Energy_Cell");
}

TEST_F(DuzeContactsTest, UncalledHelpersStopAndPull) {
  Build();
  body->SetVelocity({3.f, 1.f});
  duze->StopMovementWithVelocity();
  EXPECT_EQ(body->velocity(), eng::Vector2::zero);
  duze->MagnetMinerals();  // nothing in reach: nothing happens
  // With no minerals around there is nothing else to observe, so the test settles for an empty
  // list of logged exceptions.
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), 0u);
}

}  // namespace
