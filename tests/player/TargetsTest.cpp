/*
 * Checks how targets for automatic aim are registered, filtered and chosen. Active controllers sit
 * in one shared registry. FindTargets filters it by distance from the ship and by a sight ray and
 * returns aim points, while FindNearest picks a controller by distance from a given point. The
 * order of activation carries through to the results, so the tests compare whole lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "player/AutoShootTargetController.h"
#include "tests/player/WeaponsFixture.h"

namespace game {
namespace {

using Targets = std::vector<eng::Ref<eng::Transform>>;

class TargetsTest : public testing::WeaponsFixture {
 protected:
  eng::Ref<AutoShootTargetController> Target(eng::Vector3 at, const char* name = "Target") {
    return world.Spawn(name, at).Add<AutoShootTargetController>();
  }
  // FindTargets returns aim points rather than controllers, so the expected list is converted in
  // the same order.
  [[nodiscard]] static Targets Aims(std::initializer_list<eng::Ref<AutoShootTargetController>> list) {
    Targets out;
    for (const auto& t : list) out.push_back(t->aimPoint());
    return out;
  }
};

// The limit itself is in range: 5.0 is found and 5.1 is not. In a boss fight the limit doubles,
// which lets in 5.1 and 9 but not 10.1.
TEST_F(TargetsTest, RangeIsFiveOrTenInABossFight) {
  Ship({}, false);
  auto near = Target({4.9f, 0.f, 0.f});
  auto edge = Target({0.f, 5.f, 0.f});
  auto far = Target({5.1f, 0.f, 0.f});
  auto boss = Target({0.f, -9.f, 0.f});
  auto tooFar = Target({0.f, 0.f, 10.1f});  // the distance is measured in 3D
  EXPECT_EQ(AutoShootTargetController::FindTargets(), Aims({near, edge}));
  ship->isInBossFight = true;
  EXPECT_EQ(AutoShootTargetController::FindTargets(), Aims({near, edge, far, boss}));
  (void)tooFar;
}

TEST_F(TargetsTest, TheSightRayIsBlockedOnlyByTheWallLayers) {
  Ship({}, false);
  auto target = Target({4.f, 0.f, 0.f});
  for (int layer = 0; layer < 32; ++layer) {
    auto wall = world.Spawn("Wall", {2.f, 0.f, 0.f}).Layer(layer);
    wall.Add<eng::BoxCollider2D>({.size = {0.5f, 3.f}});
    const bool blocks = layer == 0 || layer == 3 || layer == 15;
    EXPECT_EQ(AutoShootTargetController::FindTargets().empty(), blocks) << layer;
    // Removed at once, so that the next layer is tested with its own wall alone.
    world->DestroyImmediate(wall.object());
  }
}

// The wall surrounds both ship and target, yet it must not hide a target at zero distance, where
// the sight ray has no length.
TEST_F(TargetsTest, ATargetAtTheShipsOwnPositionIsSeen) {
  Ship({1.f, 1.f, 0.f}, false);
  auto wall = world.Spawn("Wall", {1.f, 1.f, 0.f});
  wall.Add<eng::BoxCollider2D>({.size = {3.f, 3.f}});
  auto target = Target({1.f, 1.f, 0.f});
  EXPECT_EQ(AutoShootTargetController::FindTargets(), Aims({target}));
}

TEST_F(TargetsTest, TheAimPointIsTheChosenObjectTheASTargetChildOrTheObject) {
  auto plain = Target({1.f, 0.f, 0.f});
  EXPECT_EQ(plain->aimPoint().get(), plain->transform());

  auto withChild = world.Spawn("Wasp", {2.f, 0.f, 0.f});
  auto child = withChild.Child("ASTarget", {0.f, 0.5f, 0.f});
  auto c = withChild.Add<AutoShootTargetController>();
  EXPECT_EQ(c->aimPoint().get(), child.transform());
  EXPECT_EQ(c->position(), eng::Vector3(2.f, 0.5f, 0.f));

  // AsTarget is set before the component is created (as a scene file does).
  auto chosen = world.Spawn("Eye", {7.f, 7.f, 0.f});
  auto boss = world.Spawn("Boss", {3.f, 0.f, 0.f}).Active(false);
  // This child would be the aim point if nothing were chosen, so the test shows that AsTarget wins
  // over it.
  boss.Child("ASTarget");
  auto b = boss.Add<AutoShootTargetController>();
  b->AsTarget = chosen;
  boss->SetActive(true);
  EXPECT_EQ(b->aimPoint().get(), chosen.transform());
}

// A target that comes back joins at the end: {A, B}, then {B}, then {B, A}. Switching off the
// object, disabling the component and destroying the object all remove the entry.
TEST_F(TargetsTest, TheRegistryHoldsTheActiveTargetsInActivationOrder) {
  auto a = Target({1.f, 0.f, 0.f}, "A");
  auto b = Target({2.f, 0.f, 0.f}, "B");
  using Registry = std::vector<eng::Ref<AutoShootTargetController>>;
  EXPECT_EQ(AutoShootTargetController::instances(), (Registry{a, b}));
  a->sceneObject()->SetActive(false);
  EXPECT_EQ(AutoShootTargetController::instances(), (Registry{b}));
  a->sceneObject()->SetActive(true);
  EXPECT_EQ(AutoShootTargetController::instances(), (Registry{b, a}));
  b->SetEnabled(false);
  EXPECT_EQ(AutoShootTargetController::instances(), (Registry{a}));
  world->DestroyImmediate(a->sceneObject());
  EXPECT_TRUE(AutoShootTargetController::instances().empty());
  // Emptying the registry does not give its reserved room back.
  EXPECT_GE(AutoShootTargetController::instances().capacity(), AutoShootTargetController::kInitialCapacity);
}

// From the origin both are 2 away and the one registered first wins. From x = 0.1 the distances
// are 2.1 and 1.9, so the right one is nearer. From x = 20 the nearest is 11 away and still
// returned, as no range applies here.
TEST_F(TargetsTest, FindNearestKeepsTheEarlierOneOnATie) {
  EXPECT_FALSE(AutoShootTargetController::FindNearest({}));
  auto left = Target({-2.f, 0.f, 0.f});
  auto right = Target({2.f, 0.f, 0.f});
  auto far = Target({9.f, 0.f, 0.f});
  EXPECT_EQ(AutoShootTargetController::FindNearest({0.f, 0.f, 0.f}), left);
  EXPECT_EQ(AutoShootTargetController::FindNearest({0.1f, 0.f, 0.f}), right);
  EXPECT_EQ(AutoShootTargetController::FindNearest({20.f, 0.f, 0.f}), far);
}

}  // namespace
}  // namespace game
