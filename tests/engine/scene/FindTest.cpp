// Finding objects by name, tag and type, active-only or including inactive, in creation order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

// Builds one small scene with an inactive child and a disabled component, then runs lookups by
// type, tag and name over it. The ids follow creation order, so a list of ids shows both what was
// found and in which order.
struct Marker : Behaviour {
  int id = 0;
};

std::vector<int> Ids(const std::vector<Ref<Marker>>& found) {
  std::vector<int> ids;
  for (auto& m : found) ids.push_back(m->id);
  return ids;
}

TEST(Find, ByTypeTagAndNameInCreationOrder) {
  testing::TestWorld world;
  auto root = world.Spawn("Root");
  root.Add<Marker>()->id = 1;
  auto hidden = root.Child("Hidden");
  hidden.Add<Marker>()->id = 2;
  hidden->SetTag("Pickup");
  hidden->SetActive(false);
  auto other = world.Spawn("Other");
  other.Add<Marker>()->id = 3;
  other->SetTag("Pickup");
  auto disabled = world.Spawn("Disabled");
  auto m4 = disabled.Add<Marker>();
  m4->id = 4;
  m4->SetEnabled(false);

  // Id 2 is left out because its object is inactive. Id 4 stays, since a disabled component on an
  // active object still counts.
  EXPECT_THAT(Ids(world->FindObjectsOfType<Marker>()), ::testing::ElementsAre(1, 3, 4));
  EXPECT_THAT(Ids(world->FindObjectsOfType<Marker>(true)), ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(world->FindObjectOfType<Marker>()->id, 1);
  EXPECT_EQ(world->FindWithTag("Pickup"), other.ref());
  // Two objects carry the tag, but the inactive one is skipped.
  EXPECT_EQ(world->FindObjectsWithTag("Pickup").size(), 1u);
  EXPECT_FALSE(world->Find("Hidden"));
  EXPECT_EQ(world->Find("Other"), other.ref());
  EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>()), ::testing::ElementsAre(1));
  EXPECT_THAT(Ids(root->GetComponentsInChildren<Marker>(true)), ::testing::ElementsAre(1, 2));
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(true)->id, 2);
  // The search starts at the object itself, so the two are Hidden's own marker and Root's.
  EXPECT_EQ(hidden->GetComponentsInParent<Marker>(true).size(), 2u);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>()->id, 1) << "inactive objects are skipped";
  // Base types and interfaces match too.
  EXPECT_EQ(world->FindObjectsOfType<Behaviour>().size(), 3u);
  EXPECT_TRUE(root->GetComponent<Transform>());
}

}  // namespace
}  // namespace eng::test
